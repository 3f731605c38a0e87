#include "tests/ui/WindowTest.h"

#include "KuzoSettings.h"

#include <QTest>

namespace kuzo::ui::test {

WindowTest::WindowTest() {
    window.SourceDialog().SetPresenter([this](const OpenFileDialog& settings) {
        dialogs.push_back(settings);
        if (choices_.empty()) {
            ADD_FAILURE() << "the open-file dialog was shown without a scripted choice";
            return std::optional<QString>();
        }
        std::optional<QString> choice = std::move(choices_.front());
        choices_.pop_front();
        return choice;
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
