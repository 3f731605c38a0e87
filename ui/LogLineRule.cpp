/*
 * Sorts a log line by how it begins and builds the box for showing it.
 */
#include "ui/LogLineRule.h"

#include "KuzoSettings.h"

namespace kuzo::ui {

LineAction ActionForLine(const std::string& line) {
    if (line.empty()) {
        return LineAction::Nothing;
    }
    return line.starts_with("http://") ? LineAction::OpenLink : LineAction::ShowLine;
}

Message LineBox(const std::string& line) {
    return {line, Buttons::Ok, Icon::None, DefaultButton::First, settings::AppTitle};
}

} // namespace kuzo::ui
