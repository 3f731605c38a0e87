#include "tests/ui/WindowTest.h"

#include "KuzoSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <memory>

namespace kuzo::ui::test {

WindowTest::WindowTest() {
    window.SetDialogPresenter([this](const OpenFileDialog& settings) {
        dialogs.push_back(settings);
        if (choices_.empty()) {
            ADD_FAILURE() << "the open-file dialog was shown without a scripted choice";
            return std::optional<std::string>();
        }
        const std::optional<QString> choice = std::move(choices_.front());
        choices_.pop_front();
        return choice ? std::optional(QFile::encodeName(*choice).toStdString()) : std::nullopt;
    });
    window.SetLinkOpener([this](const QString& address) { openedLinks << address; });
    window.Form_Load();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

WindowTest::~WindowTest() {
    EXPECT_TRUE(choices_.empty()) << choices_.size() << " scripted choice(s) found no dialog";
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

void WindowTest::WaitForTheConversion() {
    // The conversion runs on its own thread; its log lines and boxes come through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window.Behaviour().Converting(); }, 60'000));
    QCoreApplication::processEvents();
}

kuzo::test::HoldingHost* WindowTest::HoldTheNextCopy(const std::function<void()>& start) {
    holding_ = nullptr;
    window.Behaviour().SetHostFilter([this](Host& windowHost) {
        auto holding = std::make_unique<kuzo::test::HoldingHost>(windowHost);
        holding_ = holding.get();
        return holding;
    });
    start();
    const bool held =
        QTest::qWaitFor([this] { return holding_ != nullptr && holding_->Held(); }, 60'000);
    // What the worker handed over before the hold is shown now.
    QCoreApplication::processEvents();
    window.Behaviour().SetHostFilter({});
    return held ? holding_ : nullptr;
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
    return {"",
            "This program can:",
            "",
            "- extract Tarnwhistle WAD from Android obb",
            "- build Android obb from Tarnwhistle WAD",
            "",
            "It also adding batch files for Torvik Quorl tools",
            settings::ToolsThreadUrl,
            "",
            QString("Kuzo v.") + settings::Version + " (" + settings::VersionYear + ")",
            settings::HomePageUrl,
            "",
            "Use at your own risk!"};
}

} // namespace kuzo::ui::test
