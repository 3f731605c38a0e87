// A fixture with the loaded window, shown and active: the open-file dialog answers from a script
// and records its settings (WindowFixture), the link opener records the addresses, and modal
// boxes are answered by a ModalScript.
#pragma once

#include "tests/support/ObbFiles.h"
#include "tests/ui/ModalScript.h"
#include "tests/window/WindowFixture.h"
#include "ui/qt/frmKuzo.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <optional>

namespace kuzo::ui::test {

class WindowTest : public WindowFixture {
protected:
    WindowTest();
    ~WindowTest() override;

    bool RunUntil(const std::function<bool()>& condition) override;
    WindowBehaviour& Behaviour() override { return window.Behaviour(); }

    QPushButton* Button(const char* name) const;
    QListWidget* Log() const;
    QStringList LogLines() const;

    // The next showing of the open-file dialog chooses the path; nothing stands for Cancel.
    void ChooseNext(const std::optional<QString>& path);
    // Clicks the button and waits for the end of what it started.
    void Click(const char* button);

    ModalScript modals;
    frmKuzo window;
    QStringList openedLinks;
};

// The About text as the log shows it.
QStringList AboutLog();

// The application's font in this size while it lives, as the desktop's settings give it, and in
// that family where one is given.
class ApplicationFont {
public:
    explicit ApplicationFont(int points, const char* family = nullptr);
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;
    ~ApplicationFont();

private:
    QFont original_;
};

} // namespace kuzo::ui::test
