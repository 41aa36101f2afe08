#include "core/files/TextEncoding.h"

#include "core/files/ByteScan.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace bindex {

namespace {

#ifndef Q_OS_WIN
// Windows-1252 from 0x80 to 0x9F. The five bytes it leaves undefined stand for the control
// characters of the same number, as Windows itself decodes them, so that they survive a save. On
// Windows the system's own 8-bit code page decides instead.
constexpr std::array<char16_t, 32> Windows1252High { {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
} };
#endif

bool IsContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts at `p` (its first byte 0x80 or above), or 0.
// Overlong forms, surrogates and code points beyond U+10FFFF are not valid.
qsizetype Utf8SequenceLength(const uchar *p, const uchar *end)
{
    const uchar c = p[0];
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!IsContinuation(p[i]))
            return 0;
    }
    return length;
}

#ifndef Q_OS_WIN
QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u <= 0x9F)
            c = QChar(Windows1252High[u - 0x80]);
    }
    return text;
}

std::optional<QByteArray> EncodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes[i] = char(u);
            continue;
        }
        qsizetype found = -1;
        for (qsizetype k = 0; k < qsizetype(Windows1252High.size()); ++k) {
            if (Windows1252High[size_t(k)] == u) {
                found = k;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        bytes[i] = char(0x80 + found);
    }
    return bytes;
}
#endif

QString DecodeEightBit(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QStringDecoder(QStringDecoder::System)(bytes);
#else
    return DecodeWindows1252(bytes);
#endif
}

std::optional<QByteArray> EncodeEightBit(QStringView text)
{
#ifdef Q_OS_WIN
    // The code page's encoder puts a default character in place of what it cannot hold; only a
    // text that decodes back to itself is held.
    QStringEncoder encoder(QStringEncoder::System);
    QByteArray bytes = encoder(text);
    if (encoder.hasError() || DecodeEightBit(bytes) != text)
        return std::nullopt;
    return bytes;
#else
    return EncodeWindows1252(text);
#endif
}

bool WellFormedUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian, bool *wellFormed)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i, p += 2)
        out[i] = bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
    const bool whole = bytes.size() % 2 == 0;
    if (!whole)
        text += QChar::ReplacementCharacter;
    if (wellFormed)
        *wellFormed = whole && WellFormedUtf16(text);
    return text;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *out++ = char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

} // namespace

std::optional<TextEncoding> Utf16ByMark(QByteArrayView bytes)
{
    if (bytes.size() < Utf16MarkSize)
        return std::nullopt;
    const uchar first = uchar(bytes[0]);
    const uchar second = uchar(bytes[1]);
    if (first == 0xFF && second == 0xFE)
        return TextEncoding::Utf16LittleEndian;
    if (first == 0xFE && second == 0xFF)
        return TextEncoding::Utf16BigEndian;
    return std::nullopt;
}

TextEncoding EightBitOrUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    bool utf8Mark = bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    bool multiByte = false;
    while (p < end) {
        // Almost every byte of a profile is ASCII: pass over it a block at a time.
        const qsizetype left = end - p;
        const qsizetype block = left < 64 ? left : 64;
        if (IsAscii(QByteArrayView(p, block))) {
            p += block;
            continue;
        }
        while (p < end && *p < 0x80)
            ++p;
        if (p == end)
            break;
        const qsizetype length = Utf8SequenceLength(p, end);
        if (length == 0)
            return TextEncoding::EightBit;
        multiByte = true;
        p += length;
    }
    return utf8Mark || multiByte ? TextEncoding::Utf8 : TextEncoding::EightBit;
}

TextEncoding DetectTextEncoding(QByteArrayView bytes)
{
    if (const std::optional<TextEncoding> utf16 = Utf16ByMark(bytes))
        return *utf16;
    return EightBitOrUtf8(bytes);
}

QString DecodeText(QByteArrayView bytes, TextEncoding encoding, bool *wellFormed)
{
    if (wellFormed)
        *wellFormed = true;
    switch (encoding) {
    case TextEncoding::EightBit:
        return DecodeEightBit(bytes);
    case TextEncoding::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (wellFormed)
            *wellFormed = !decoder.hasError();
        return text;
    }
    case TextEncoding::Utf16LittleEndian:
        return DecodeUtf16(bytes, false, wellFormed);
    case TextEncoding::Utf16BigEndian:
        return DecodeUtf16(bytes, true, wellFormed);
    }
    return QString();
}

std::optional<QByteArray> EncodeText(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::EightBit)
        return EncodeEightBit(text);
    if (!WellFormedUtf16(text))
        return std::nullopt;
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16LittleEndian:
        return EncodeUtf16(text, false);
    case TextEncoding::Utf16BigEndian:
        return EncodeUtf16(text, true);
    case TextEncoding::EightBit:
        break;
    }
    return std::nullopt;
}

bool CanStoreText(QStringView text, TextEncoding encoding)
{
    return !text.contains(QChar(u'\0')) && EncodeText(text, encoding).has_value();
}

QString FirstUnstorableCharacter(QStringView text, TextEncoding encoding)
{
    // Only where the whole text fails is it looked at character by character.
    if (CanStoreText(text, encoding))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.sliced(i, length);
        if (!CanStoreText(character, encoding))
            return character.toString();
        i += length - 1;
    }
    return QString();
}

QString EncodingDescription(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EightBit:
#ifdef Q_OS_WIN
        return QStringLiteral("8-bit text (Windows-%1)").arg(::GetACP());
#else
        return QStringLiteral("8-bit text (Windows-1252)");
#endif
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8 text");
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return QStringLiteral("UTF-16 text");
    }
    return QString();
}

qsizetype CodePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return count;
}

QStringView FirstCodePoints(QStringView text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n, ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return text.first(i);
}

} // namespace bindex
