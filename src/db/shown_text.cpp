/*
 * Turns a field value into its on-screen text: a date gets the short date pattern, then any time
 * part its ISO text carries.
 */
#include "db/shown_text.h"

#include "common/date_format.h"

namespace quarnel::db {

std::string shownText(const Value& value) {
    if (value.type() != Value::Type::Date) return value.toText();
    const DateTime date = value.toDate();
    std::string text = datefmt::shortDate(date);
    const std::string iso = date.iso();
    if (iso.size() > 10) text += iso.substr(10);  // " HH:MM:SS"
    return text;
}

}  // namespace quarnel::db
