// A fixture with the loaded window, shown and active: the open-file dialog answers from a script
// and records its settings, the link opener records the addresses, and modal boxes are answered
// by a ModalScript.
#pragma once

#include "tests/support/HoldingHost.h"
#include "tests/support/ObbFiles.h"
#include "tests/ui/ModalScript.h"
#include "ui/qt/frmKuzo.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kuzo::ui::test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    QPushButton* Button(const char* name) const;
    QListWidget* Log() const;
    QStringList LogLines() const;

    // The next showing of the open-file dialog chooses the path; nothing stands for Cancel.
    void ChooseNext(std::optional<QString> path) { choices_.push_back(std::move(path)); }
    // Clicks the button and waits for the end of what it started.
    void Click(const char* button);
    void WaitForTheConversion();
    // The next conversion's copy stops after its first chunk until the test releases it; returns
    // once the copy is held there, or nothing when start led to no held copy.
    kuzo::test::HoldingHost* HoldTheNextCopy(const std::function<void()>& start);

    ModalScript modals;
    frmKuzo window;
    // The open-file dialog's settings at each showing.
    std::vector<OpenFileDialog> dialogs;
    QStringList openedLinks;

private:
    std::deque<std::optional<QString>> choices_;
    kuzo::test::HoldingHost* holding_ = nullptr;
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

using kuzo::test::ObbHolding;

} // namespace kuzo::ui::test
