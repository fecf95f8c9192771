// The combat sheet window as a whole: its state at start-up, the tab order, the display rules
// and the judgement rule, driven through the real widgets.
#include "LogPane.h"
#include "PowerSelector.h"
#include "RadioGroup.h"
#include "SheetFixture.h"
#include "SpinField.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The named control that has the keyboard focus: a spin field for its text box, a radio
// group for its buttons.
QString focusedName()
{
    QWidget* widget = QApplication::focusWidget();
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QString();
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void tabOrder();
    void displayRules();
    void judgementRule();
};

void TestWindow::startUpState()
{
    SheetFixture sheet(oneRow);
    TForm1& form = sheet.form();
    QCOMPARE(form.windowTitle(), u"Form1"_s);
    QVERIFY(sheet.dialogs().isEmpty());

    // The designed position (192, 107) where the 696-pixel outer width fits the screen; the
    // offscreen screen, 800 pixels wide, is too narrow: the sheet moves left just enough.
    const int screenRight = form.screen()->availableGeometry().right() + 1;
    QCOMPARE(form.pos(), QPoint(std::min(192, screenRight - 696), 107));

    // Every control lies whole inside the client area.
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));
    QCOMPARE(sheet.field(Field::SpinEdit20)->geometry(), QRect(136, 424, 57, 21));
    QCOMPARE(sheet.control<QPushButton>("Button4")->geometry(), QRect(584, 232, 75, 25));
    QCOMPARE(sheet.control<LogPane>("Memo1")->geometry(), QRect(40, 168, 305, 121));

    const QList<std::pair<Field, QString>> defaults = {
        {Field::SpinEdit1, u"1"_s},   {Field::SpinEdit8, u"10"_s},  {Field::SpinEdit11, u"10"_s},
        {Field::SpinEdit12, u"1"_s},  {Field::SpinEdit20, u"20"_s}, {Field::SpinEdit23, u"10"_s},
        {Field::SpinEdit24, u"20"_s}, {Field::SpinEdit3, u"0"_s},   {Field::SpinEdit17, u"0"_s}};
    for (const auto& [field, text] : defaults)
        QCOMPARE(sheet.field(field)->text(), text);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"7"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit2")->text(), u"1"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit3")->text(), u"7"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit4")->text(), u"0"_s);

    QVERIFY(!sheet.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(sheet.control<QLabel>("Label16")->isVisible());
    QCOMPARE(sheet.control<QLabel>("Label16")->text(), u"威力を選択してください。"_s);
    QCOMPARE(sheet.control<RadioGroup>("RadioGroup1")->itemIndex(), 1);
    QCOMPARE(sheet.control<RadioGroup>("RadioGroup2")->itemIndex(), 0);
    QVERIFY(!sheet.control<RadioGroup>("RadioGroup2")->isEnabled());
    QVERIFY(sheet.control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(sheet.control<QCheckBox>("CheckBox2")->isChecked());
    QVERIFY(sheet.logText().isEmpty());

    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    QCOMPARE(selector->count(), 1);
    QCOMPARE(selector->itemText(0), u"Sword"_s);
    QCOMPARE(selector->currentIndex(), -1);
    QCOMPARE(selector->selectedIndex(), -1);
    QVERIFY(selector->currentText().isEmpty());
}

void TestWindow::tabOrder()
{
    SheetFixture sheet(oneRow);
    sheet.control<LogPane>("Memo1")->setFocus(Qt::TabFocusReason);
    // Button1 and RadioGroup2 start disabled; the two fixed values are no tab stops.
    const QStringList expected = {
        u"SpinEdit1"_s,  u"SpinEdit2"_s,  u"SpinEdit3"_s,  u"RadioGroup1"_s, u"SpinEdit4"_s,
        u"SpinEdit5"_s,  u"SpinEdit7"_s,  u"Edit2"_s,      u"SpinEdit8"_s,   u"SpinEdit9"_s,
        u"SpinEdit10"_s, u"ComboBox1"_s,  u"SpinEdit6"_s,  u"SpinEdit11"_s,  u"Button2"_s,
        u"SpinEdit12"_s, u"SpinEdit13"_s, u"SpinEdit14"_s, u"SpinEdit15"_s,  u"SpinEdit16"_s,
        u"SpinEdit17"_s, u"SpinEdit18"_s, u"SpinEdit19"_s, u"SpinEdit20"_s,  u"Button3"_s,
        u"SpinEdit21"_s, u"Edit4"_s,      u"SpinEdit22"_s, u"SpinEdit23"_s,  u"SpinEdit24"_s,
        u"Button4"_s,    u"CheckBox1"_s,  u"CheckBox2"_s,  u"Memo1"_s};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QCOMPARE(visited, expected);

    // Once a power is chosen "Attack Roll" is the first stop, before the log.
    sheet.choosePower(0);
    sheet.control<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedName(), u"Memo1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedName(), u"Button1"_s);

    // An option group is one stop, entered at its checked item; the arrows move within it.
    auto* judgement = sheet.control<RadioGroup>("RadioGroup1");
    sheet.field(Field::SpinEdit3)->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), judgement->item(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(judgement->itemIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedName(), u"SpinEdit4"_s); // past the unchecked item
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), judgement->item(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedName(), u"SpinEdit3"_s);

    // After each group's choice changes, Tab still walks the whole sheet in the same order,
    // through the enabled disclosure group at its checked item.
    sheet.chooseJudgement(Judgement::Rolled);
    sheet.chooseDisclosure(Disclosure::Open);
    sheet.control<LogPane>("Memo1")->setFocus(Qt::TabFocusReason);
    visited.clear();
    for (qsizetype i = 0; i < expected.size() + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QStringList afterChoices = expected;
    afterChoices.insert(afterChoices.indexOf(u"SpinEdit5"_s), u"RadioGroup2"_s);
    afterChoices.insert(afterChoices.size() - 1, u"Button1"_s);
    QCOMPARE(visited, afterChoices);
    QCOMPARE(QApplication::focusWidget(), sheet.control<LogPane>("Memo1"));
}

void TestWindow::displayRules()
{
    SheetFixture sheet(oneRow);
    sheet.paste(Field::SpinEdit3, u"abc"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"7"_s);
    sheet.type(Field::SpinEdit3, u"2147483647"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"2147483654"_s);
    sheet.type(Field::SpinEdit16, u"-9"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit3")->text(), u"-2"_s);
    sheet.type(Field::SpinEdit1, u"+2"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit2")->text(), u"+2"_s);
    sheet.paste(Field::SpinEdit13, u"x 1"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit4")->text(), u"x 1"_s);
}

void TestWindow::judgementRule()
{
    SheetFixture sheet(oneRow);
    auto* disclosure = sheet.control<RadioGroup>("RadioGroup2");
    sheet.chooseJudgement(Judgement::Rolled);
    QVERIFY(disclosure->isEnabled());
    sheet.chooseDisclosure(Disclosure::Open);
    sheet.chooseJudgement(Judgement::Fixed);
    QVERIFY(!disclosure->isEnabled());
    QCOMPARE(disclosure->itemIndex(), static_cast<int>(Disclosure::Open));
    sheet.chooseJudgement(Judgement::Rolled);
    QVERIFY(disclosure->isEnabled());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
