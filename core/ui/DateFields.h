#pragma once

class QDateTimeEdit;
class QEvent;

// Date and time boxes that take typing as the month boxes do: a click
// selects the whole field (day, month, year, hour, minute) under it, so that
// what is typed next replaces it. Without this a click only puts the caret
// into the field and the digits typed there are refused.
namespace DateFields {

// The box keeps the behaviour for its lifetime.
void selectOnClick(QDateTimeEdit *edit);

// Whether the event, sent to the text of a box whose fields a click chooses
// whole, is a drag or the release of the left button: the text must not see
// them, or it would select a part of a field.
bool dragOrRelease(const QEvent *event);

} // namespace DateFields
