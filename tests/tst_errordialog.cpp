// The error dialog: what the sheet says when its table fails at start-up, and the
// dialog's title and closing period, driven through the real sheet.
#include "ErrorDialog.h"
#include "Failure.h"
#include "LogPane.h"
#include "PowerSelector.h"
#include "SheetFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestErrorDialog : public QObject {
    Q_OBJECT

private slots:
    void startUpFailures_data();
    void startUpFailures();
    void errorDialogPeriodRule_data();
    void errorDialogPeriodRule();
    void titleRule_data();
    void titleRule();
};

void TestErrorDialog::startUpFailures_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("missing file") << QByteArray() << u"ファイル RatingTable.txt は開けません."_s
                                  << QStringList();
    QTest::newRow("blank line") << "Sword, 1\r\nAxe, 2\r\n  \r\nBow, 3\r\n"_ba
                                << u"リストのインデックスが範囲を超えています (0)"_s
                                << QStringList{u"Sword"_s, u"Axe"_s};
    QTest::newRow("empty file") << QByteArray("") << QString() << QStringList();
}

void TestErrorDialog::startUpFailures()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    // An assistive tool writes into the log while the start-up dialog is open.
    const auto writeLog = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* log = window->findChild<LogPane*>(u"Memo1"_s))
                QAccessible::queryAccessibleInterface(log)->editableTextInterface()->insertText(
                    0, u"x"_s);
    };
    SheetFixture sheet(table, writeLog);
    QCOMPARE(sheet.logText(), QString());
    if (message.isEmpty()) {
        QVERIFY(sheet.dialogs().isEmpty());
    } else {
        QCOMPARE(sheet.dialogs().size(), 1);
        const SeenDialog& dialog = sheet.dialogs().front();
        QCOMPARE(dialog.text, message);
        QCOMPARE(dialog.title, u"tst_errordialog"_s);
        QCOMPARE(dialog.icon, QMessageBox::Critical);
        QCOMPARE(dialog.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(dialog.format, Qt::PlainText);
        QVERIFY(!dialog.sheetWasVisible);
    }
    QVERIFY(sheet.form().isVisible());
    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    QStringList shown;
    for (int i = 0; i < selector->count(); ++i)
        shown.append(selector->itemText(i));
    QCOMPARE(shown, names);
    QCOMPARE(selector->currentIndex(), -1);

    // Everything else works.
    SheetFixture::nextDice({1, 1});
    sheet.click("Button3");
    QCOMPARE(sheet.logLines().size(), 2);
}

void TestErrorDialog::errorDialogPeriodRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not an integer")
        << SheetFailure::notAnInteger(u"Axe"_s).message() << u"'Axe' は整数ではありません."_s;
    QTest::newRow("list index") << SheetFailure::listIndex(-1).message()
                                << u"リストのインデックスが範囲を超えています (-1)"_s;
    QTest::newRow("cannot open") << SheetFailure::cannotOpen(u"RatingTable.txt"_s).message()
                                 << u"ファイル RatingTable.txt は開けません."_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ends in period") << u"done."_s << u"done."_s;
    QTest::newRow("ends in comma") << u"a,"_s << u"a,"_s;
    QTest::newRow("ends in slash") << u"a/"_s << u"a/."_s;
    QTest::newRow("ends in letter") << u"a"_s << u"a."_s;
}

void TestErrorDialog::errorDialogPeriodRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorDialogText(message), shown);
}

void TestErrorDialog::titleRule_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << u"combat-sheet"_s << u"combat-sheet"_s;
    QTest::newRow("capitals") << u"CombatSheet"_s << u"Combatsheet"_s;
    QTest::newRow("extension") << u"Project1.exe"_s << u"Project1"_s;
    QTest::newRow("up to the first dot") << u"My.Sheet.exe"_s << u"My"_s;
    QTest::newRow("starts with a dot") << u".Hidden"_s << QString();
    QTest::newRow("one letter") << u"X.exe"_s << u"X"_s;
}

void TestErrorDialog::titleRule()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(executable), title);
}

QTEST_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
