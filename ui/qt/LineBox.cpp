#include "ui/qt/LineBox.h"

#include <QPushButton>
#include <QTextEdit>

namespace kuzo::ui {

LineBox::LineBox(QWidget* parent, const Message& message)
    : FittingBox(parent, message, QMessageBox::NoIcon, QDialogButtonBox::Ok, 0) {
    TextEdit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* ok = ButtonBox()->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Enter and Esc close the box from the start; a click in the text selects in it.
    setTabOrder(ok, TextEdit());
    ok->setFocus();
}

void ShowLineBox(QWidget* parent, const Message& message) {
    LineBox box(parent, message);
    box.exec();
}

} // namespace kuzo::ui
