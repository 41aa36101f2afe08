#pragma once
// Where the bytes of a profile become text and text becomes bytes. The game writes user.ini as
// 8-bit text; a player's text editor may have saved it as UTF-8 or UTF-16. The encoding is decided
// from the file's own bytes, never from the locale, so a file means the same whatever LANG says,
// and every byte a read turns into text turns back into the same byte when it is written.
//
// - A UTF-16 byte-order mark (either byte order) makes the file UTF-16.
// - Bytes that are valid UTF-8 and hold a UTF-8 byte-order mark or at least one multi-byte
//   sequence are UTF-8.
// - Everything else is 8-bit text: Windows-1252, from our own table, whose five undefined bytes
//   (0x81 0x8D 0x8F 0x90 0x9D) stand for U+0081 ... so that all 256 byte values decode and come
//   back; on Windows the system's ANSI code page, as the game's own profile services use it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace bindex {

enum class TextEncoding {
    EightBit,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
};

// The byte-order mark that starts a UTF-16 file; it belongs to no text.
inline constexpr qsizetype Utf16MarkSize = 2;

// The UTF-16 encoding that the bytes' byte-order mark names, or nothing.
std::optional<TextEncoding> Utf16ByMark(QByteArrayView bytes);

// UTF-8 or 8-bit, for bytes without a UTF-16 mark. Looks at every byte once, ASCII in blocks.
TextEncoding EightBitOrUtf8(QByteArrayView bytes);

// The encoding of a whole file's bytes, by the rules above.
TextEncoding DetectTextEncoding(QByteArrayView bytes);

// The text of `bytes` (for UTF-16, the bytes after the mark). 8-bit text always decodes;
// `wellFormed`, when given, tells whether UTF-8 or UTF-16 bytes were all valid (invalid ones
// come back as U+FFFD, which a write could not turn back into the same bytes).
QString DecodeText(QByteArrayView bytes, TextEncoding encoding, bool *wellFormed = nullptr);

// The bytes of `text` (for UTF-16 without the mark), or nothing when a character cannot be held:
// one outside the 8-bit character set, or half of a surrogate pair.
std::optional<QByteArray> EncodeText(QStringView text, TextEncoding encoding);

// Whether a file in `encoding` can store `text` in one of its values: every character encodes,
// and none is U+0000, which the game's profile services take for the end of the value.
bool CanStoreText(QStringView text, TextEncoding encoding);

// The first character of `text` (a surrogate pair, or one half of one, or U+0000) that a file in
// `encoding` cannot store in a value; "" when it can store them all.
QString FirstUnstorableCharacter(QStringView text, TextEncoding encoding);

// How a message names the encoding: "8-bit text (Windows-1252)" (on Windows the system's code page),
// "UTF-8 text", "UTF-16 text".
QString EncodingDescription(TextEncoding encoding);

// Characters counted as code points: a surrogate pair is one character.
qsizetype CodePointCount(QStringView text);

// The first `count` code points of `text`; a surrogate pair is never cut in half.
QStringView FirstCodePoints(QStringView text, qsizetype count);

} // namespace bindex
