// Plays the user at the modal dialogs that open while it lives, as KeePassXC's tests queue the
// next answer: each dialog gets the next queued action. A dialog that nothing was queued for, or
// one that an action left open, fails the test and is rejected, so that no test waits forever.
#pragma once

#include "tests/ui/QtPrinters.h"
#include "tests/window/ScriptedMoves.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

namespace kuzo::ui::test {

class ModalScript {
public:
    using Action = std::function<void(QDialog&)>;

    ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Then(Action action) { actions_.Then(std::move(action)); }

private:
    void Poll();

    QTimer timer_;
    ScriptedMoves<Action> actions_{"dialog"};
    QPointer<QDialog> answered_;
};

// A message box, or the box that shows a log line whole, as the user saw it.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText; // of a message box
    bool showsLineWhole = false;          // the box of a log line, not a message box
};

// Notes the box in seen, then presses the key where the box has its focus.
ModalScript::Action PressInBox(std::vector<SeenBox>& seen, Qt::Key key);
// Notes the box in seen, then closes it as the title bar's close button does.
ModalScript::Action CloseBox(std::vector<SeenBox>& seen);

} // namespace kuzo::ui::test
