// The spin field: the keys it takes, the arrows and the held arrow, and its text
// clamped when it loses the focus, driven through the real sheet.
#include "SheetFixture.h"
#include "SpinField.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Calls back on every timer event an object receives, before the object handles it.
class TimerSpy : public QObject {
public:
    TimerSpy(QObject* watched, std::function<void()> onTick)
        : m_onTick(std::move(onTick))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_onTick();
        return false;
    }

private:
    std::function<void()> m_onTick;
};

} // namespace

class TestSpinField : public QObject {
    Q_OBJECT

private slots:
    void keyFilter();
    void clampOnFocusLoss_data();
    void clampOnFocusLoss();
    void arrowsAndKeysStep();
    void heldArrowRepeats();
};

void TestSpinField::keyFilter()
{
    SheetFixture sheet(oneRow);
    SpinField* field = sheet.field(Field::SpinEdit2);
    sheet.type(Field::SpinEdit2, u"1a2+ -x."_s);
    QCOMPARE(field->text(), u"12+-."_s); // the C locale's decimal separator is accepted

    QSignalSpy changes(field, &SpinField::changed);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QTest::keyClick(field->lineEdit(), Qt::Key_Enter);
    QCOMPARE(field->text(), u"12+-."_s);
    QCOMPARE(changes.count(), 0);
    // On a push button Enter presses it, as Space does; with Shift or Ctrl it does nothing.
    const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> presses = {
        {Qt::Key_Return, {}},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Space, {}},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : presses) {
        sheet.control<QPushButton>("Button3")->setFocus(Qt::TabFocusReason);
        SheetFixture::nextDice({1, 1});
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCOMPARE(sheet.logLines().size(), modifiers & ~Qt::KeypadModifier ? 0 : 2);
        sheet.click("Button4");
    }
    // Meta with a letter would type the letter: refused as the letter alone is.
    QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::MetaModifier);
    QCOMPARE(field->text(), u"12+-."_s);
    // So is text an input method commits, as the page's keyboard delivers every key.
    QInputMethodEvent commit;
    commit.setCommitString(u"x"_s);
    QApplication::sendEvent(field->lineEdit(), &commit);
    QCOMPARE(field->text(), u"12+-."_s);

    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(field->text(), u"12+-"_s);
    QTest::keyClick(field->lineEdit(), Qt::Key_Home);
    QTest::keyClick(field->lineEdit(), Qt::Key_Delete); // a control character, let through
    QCOMPARE(field->text(), u"2+-"_s);
    QCOMPARE(field->value(), 0); // not integer text: the minimum

    // Tabbing into a field selects its text, so typing replaces the value.
    sheet.field(Field::SpinEdit1)->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    QCOMPARE(field->text(), u"7"_s);

    // Pasting goes round the filter; hit points may go below zero.
    sheet.paste(Field::SpinEdit2, u"abc"_s);
    QCOMPARE(field->text(), u"abc"_s);
    // A committed digit is taken as a typed one, whatever the field already holds.
    QInputMethodEvent digit;
    digit.setCommitString(u"5"_s);
    QApplication::sendEvent(field->lineEdit(), &digit);
    QCOMPARE(field->text(), u"abc5"_s);
    sheet.type(Field::SpinEdit20, u"-5"_s);
    sheet.click("Button2");
    QVERIFY(sheet.field(Field::SpinEdit20)->value() <= -5);
}

void TestSpinField::clampOnFocusLoss_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("below minimum") << int(Field::SpinEdit8) << u"3"_s << u"8"_s;
    QTest::newRow("above maximum") << int(Field::SpinEdit8) << u"120"_s << u"99"_s;
    QTest::newRow("inside") << int(Field::SpinEdit8) << u"050"_s << u"050"_s;
    QTest::newRow("not an integer reads as minimum") << int(Field::SpinEdit8) << u"+"_s << u"+"_s;
    QTest::newRow("hex above maximum") << int(Field::SpinEdit8) << u"$FF"_s << u"99"_s;
    QTest::newRow("unbounded") << int(Field::SpinEdit3) << u"-123456"_s << u"-123456"_s;
}

void TestSpinField::clampOnFocusLoss()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, afterwards);
    SheetFixture sheet(oneRow);
    const Field which = Field(field);
    if (typed.startsWith(u'$'))
        sheet.paste(which, typed);
    else
        sheet.type(which, typed);
    QCOMPARE(sheet.field(which)->text(), typed); // typing never clamps
    QTest::keyClick(sheet.field(which)->lineEdit(), Qt::Key_Tab);
    QCOMPARE(sheet.field(which)->text(), afterwards);
}

void TestSpinField::arrowsAndKeysStep()
{
    SheetFixture sheet(oneRow);
    SpinField* critical = sheet.field(Field::SpinEdit8);
    QTest::mouseClick(critical->upButton(), Qt::LeftButton);
    QCOMPARE(critical->text(), u"11"_s);
    QCOMPARE(QApplication::focusWidget(), critical->lineEdit()); // the arrow focuses the field
    QTest::mouseClick(critical->downButton(), Qt::LeftButton);
    QTest::mouseClick(critical->downButton(), Qt::LeftButton);
    QCOMPARE(critical->text(), u"9"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"10"_s);

    sheet.type(Field::SpinEdit8, u"99"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"99"_s);
    sheet.type(Field::SpinEdit8, u"3"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"8"_s); // 3 + 1, clamped

    // Steps saturate at the ends of the 32-bit range.
    SpinField* hitPoints = sheet.field(Field::SpinEdit11);
    sheet.type(Field::SpinEdit11, u"2147483647"_s);
    QTest::mouseClick(hitPoints->upButton(), Qt::LeftButton);
    QCOMPARE(hitPoints->text(), u"2147483647"_s);
    sheet.type(Field::SpinEdit11, u"-2147483648"_s);
    QTest::keyClick(hitPoints->lineEdit(), Qt::Key_Down);
    QCOMPARE(hitPoints->text(), u"-2147483648"_s);
    sheet.paste(Field::SpinEdit11, u"abc"_s);
    QTest::keyClick(hitPoints->lineEdit(), Qt::Key_Up);
    QCOMPARE(hitPoints->text(), u"1"_s);
}

void TestSpinField::heldArrowRepeats()
{
    // The arrow's repeat timer is watched, not the clock: each of its ticks must be one step,
    // the first due 400 ms after the press and each later one 100 ms after the last.
    SheetFixture sheet(oneRow);
    QToolButton* arrow = sheet.field(Field::SpinEdit3)->upButton();
    const auto repeatInterval = [arrow] {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(arrow);
        return timers.size() == 1 ? timers.front().interval : -1;
    };
    int ticks = 0;
    QList<int> intervals;
    TimerSpy spy(arrow, [&] {
        ++ticks;
        intervals.append(repeatInterval());
    });

    sheet.type(Field::SpinEdit8, u"3"_s);
    QTest::mousePress(arrow, Qt::LeftButton);
    // The press moves the focus into the field, so the one left behind is clamped.
    QCOMPARE(QApplication::focusWidget(), sheet.field(Field::SpinEdit3)->lineEdit());
    QCOMPARE(sheet.field(Field::SpinEdit8)->text(), u"8"_s);
    QCOMPARE(repeatInterval(), 400);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 0); // nothing before the first tick
    QVERIFY(QTest::qWaitFor([&] { return ticks == 3; }, 5000));
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 3);
    QTest::mouseRelease(arrow, Qt::LeftButton);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 4); // and the release over the arrow
    QCOMPARE(intervals, QList<int>({400, 100, 100})); // the interval each tick came after

    // Let go where the arrow does not hear it (over another window): no further step.
    QWidget elsewhere;
    elsewhere.show();
    QTest::mousePress(arrow, Qt::LeftButton);
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return ticks == 4; }, 5000));
    QTest::qWait(300);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 4);
    QVERIFY(!arrow->isDown());
}

QTEST_MAIN(TestSpinField)
#include "tst_spinfield.moc"
