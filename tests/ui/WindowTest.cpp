/*
 * Puts the window under a test's control: the constructor swaps its file dialog and link opener
 * for scripted ones, then loads, shows and activates it, and the destructor ends the conversion
 * before the window goes. Clicks wait for what they started, while RunUntil keeps the event loop
 * turning. Log lines are read from the list widget itself, so tests compare what the user sees.
 */
#include "tests/ui/WindowTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace kuzo::ui::test {

WindowTest::WindowTest() {
    window.SetDialogPresenter(
        [this](const OpenFileDialog& settings) { return ShowDialog(settings); });
    window.SetLinkOpener([this](const QString& address) { openedLinks << address; });
    window.Form_Load();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

WindowTest::~WindowTest() {
    // Needed here, not in the base class: by the time the base destructor runs, window and modals
    // are destroyed, and calls to RunUntil and Behaviour no longer reach this class's overrides.
    EndTheConversion();
}

bool WindowTest::RunUntil(const std::function<bool()>& condition) {
    // The conversion runs on its own thread; its log lines and boxes come through the event loop.
    const bool reached = QTest::qWaitFor(
        condition, static_cast<int>(std::chrono::milliseconds(LongestWait).count()));
    // The wait ends as soon as the condition holds, so events still queued then are delivered here
    // before the caller looks.
    QCoreApplication::processEvents();
    return reached;
}

void WindowTest::ChooseNext(const std::optional<QString>& path) {
    WindowFixture::ChooseNext(path ? std::optional(QFile::encodeName(*path).toStdString())
                                   : std::nullopt);
}

QPushButton* WindowTest::Button(const char* name) const {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

QListWidget* WindowTest::Log() const {
    return window.findChild<QListWidget*>("lstLog");
}

QStringList WindowTest::LogLines() const {
    QStringList lines;
    for (int row = 0; row < Log()->count(); ++row) {
        lines << Log()->item(row)->text();
    }
    return lines;
}

void WindowTest::Click(const char* button) {
    QTest::mouseClick(Button(button), Qt::LeftButton);
    WaitForTheConversion();
}

ApplicationFont::ApplicationFont(int points, const char* family) : original_(QApplication::font()) {
    QFont font = original_;
    if (family != nullptr) {
        font.setFamily(QString::fromLatin1(family));
    }
    font.setPointSize(points);
    QApplication::setFont(font);
}

ApplicationFont::~ApplicationFont() {
    QApplication::setFont(original_);
}

QStringList AboutLog() {
    QStringList lines;
    for (const std::string& line : AboutLines()) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

} // namespace kuzo::ui::test
