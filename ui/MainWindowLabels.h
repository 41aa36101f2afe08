#pragma once
// The main window's two kinds of label beyond the plain clickable one: the on-screen keys, whose
// tooltip is a binding line shown exactly, and the status line, one line that cuts a long path in
// its middle when painted while its text stays the whole sentence.

#include "ui/ClickLabel.h"

namespace bindex {

// A binding line as tooltip rich text, character for character: blanks become no-break spaces,
// which rich text neither folds together nor breaks at, and word joiners hold each command
// together, so that a long line wraps only after a "|".
QString BindingToolTip(const QString &line);

// An on-screen key: a bordered clickable label whose tooltip is its binding line, exactly as
// stored: on one row as plain text (PlainToolTip) where the screen has room for it, else wrapped
// only after a "|" (BindingToolTip).
class KeyPicture : public ClickLabel
{
public:
    explicit KeyPicture(QWidget *parent);

protected:
    QString toolTipText() const override;
};

// The status line: one line, whose text stays the whole sentence (what screen readers read), while
// the painting keeps the sentence's start and cuts a path too long for the line in its middle; the
// tooltip then shows it whole.
class StatusLine : public ClickLabel
{
public:
    explicit StatusLine(QWidget *parent);

    // `text` is shown from its start; what follows `keptStart` gives way when the line is too short.
    void setStatus(const QString &text, const QString &keptStart);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fits() const;

    qsizetype m_kept = 0;
};

} // namespace bindex
