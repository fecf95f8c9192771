// A long random session on the real sheet: tens of thousands of clicks, typed and pasted
// texts, arrow presses and selector choices, on good and bad rating tables, with the sheet's
// promises checked after every single action.
#include "Dice.h"
#include "LogPane.h"
#include "PowerSelector.h"
#include "RadioGroup.h"
#include "SheetFixture.h"
#include "SpinField.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int actionsPerSheet = 2500;

// 20,000 actions, or as many as COMBAT_SHEET_SOAK_ACTIONS says: under Wine, where every
// action costs some twenty times as much, the Windows build plays 5,000.
int actionCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("COMBAT_SHEET_SOAK_ACTIONS", &ok);
    return ok && count > 0 ? count : 20000;
}

qint64 saturated(qint64 value)
{
    return std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max());
}

class Soak {
public:
    explicit Soak(quint32 seed)
        : m_random(seed)
    {
    }
    void run();

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    QString randomText(bool typeable);
    QByteArray randomTable();
    void act();
    void checkAttack(const QStringList& added, qint64 hitPointsBefore);
    void checkDefence(const QStringList& added, qint64 hitPointsBefore);
    void checkSheet(const QString& logBefore, bool logMayGrow, bool logMayClear);

    std::mt19937 m_random;
    std::unique_ptr<SheetFixture> m_sheet;
    QString m_failure;
    int m_damageLines = 0;
    int m_dialogs = 0;
};

QString Soak::randomText(bool typeable)
{
    static const QStringList pieces = {
        u"0"_s, u"7"_s,  u"12"_s,         u"-"_s,           u"+"_s,          u" "_s,
        u"."_s, u"99"_s, u"2147483647"_s, u"-2147483648"_s, u"9999999999"_s, u"$"_s,
        u"x"_s, u"0x"_s, u"FF"_s,         u"a"_s,           u","_s};
    static const QStringList pastedOnly = {u"長剣"_s, u"\t"_s, u"\""_s, u"１２"_s, u"\u00A0"_s};
    QString text;
    const int length = pick(4);
    for (int i = 0; i < length; ++i) {
        if (!typeable && chance(15))
            text += pastedOnly[pick(int(pastedOnly.size()))];
        else if (!typeable && chance(5))
            text += QChar(char16_t(0x20 + pick(0xD000)));
        else
            text += pieces[pick(int(pieces.size()))];
    }
    return text;
}

QByteArray Soak::randomTable()
{
    switch (pick(8)) {
    case 0:
        return QByteArray(); // no file
    case 1: {
        QByteArray bytes;
        for (int i = pick(200); i > 0; --i)
            bytes += char(pick(256));
        return bytes;
    }
    default:
        break;
    }
    static const QStringList names = {u"Sword"_s,     u"長剣"_s, u"\"Great Axe\""_s,
                                      u"Great Axe"_s, u"槍"_s,   u"ｶﾀﾅ"_s};
    static const QStringList breaks = {u"\r\n"_s, u"\n"_s, u"\r"_s};
    QString text;
    for (int row = 1 + pick(12); row > 0; --row) {
        if (chance(3)) {
            text += breaks[pick(3)]; // a blank line: the rows after it are not selectable
            continue;
        }
        text += names[pick(int(names.size()))];
        for (int value = chance(10) ? pick(10) : 10; value > 0; --value) {
            text += chance(50) ? u", "_s : u","_s;
            text += chance(3) ? u"x"_s : QString::number(chance(5) ? 2147483647 : pick(300) - 50);
        }
        text += breaks[pick(3)];
    }
    QStringEncoder cp932("CP932"); // a cross build's target may have no CP932 encoder
    if (chance(50) || !cp932.isValid())
        return text.toUtf8();
    return cp932.encode(text);
}

void Soak::run()
{
    for (int action = 0; action < actionCount() && m_failure.isEmpty(); ++action) {
        if (action % actionsPerSheet == 0) {
            if (m_sheet)
                m_dialogs += int(m_sheet->dialogs().size());
            m_sheet.reset();
            m_sheet = std::make_unique<SheetFixture>(randomTable());
            setDiceState(quint32(m_random()));
        }
        act();
        if (!m_failure.isEmpty())
            m_failure = u"action %1: "_s.arg(action) + m_failure;
    }
    m_dialogs += int(m_sheet->dialogs().size());
    m_sheet.reset();
    qInfo("%d damage lines checked against hit points, %d error dialogs shown and closed",
          m_damageLines, m_dialogs);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
}

void Soak::act()
{
    SheetFixture& sheet = *m_sheet;
    sheet.activate();
    TForm1& form = sheet.form();
    const QString logBefore = sheet.logText();
    const Field field = Field(pick(fieldCount));

    constexpr int actionKinds = 14; // the cases below
    switch (pick(actionKinds)) {
    case 0:
    case 1: {
        const qint64 before = form.value(Field::SpinEdit11);
        const qsizetype linesBefore = sheet.logLines().size();
        const bool enabled = sheet.control<QPushButton>("Button1")->isEnabled();
        sheet.click("Button1");
        if (enabled)
            checkAttack(sheet.logLines().mid(linesBefore), before);
        checkSheet(logBefore, true, false);
        return;
    }
    case 2:
    case 3: {
        const qint64 before = form.value(Field::SpinEdit20);
        const qsizetype linesBefore = sheet.logLines().size();
        sheet.click("Button2");
        checkDefence(sheet.logLines().mid(linesBefore), before);
        checkSheet(logBefore, true, false);
        return;
    }
    case 4:
        sheet.click("Button3");
        checkSheet(logBefore, true, false);
        return;
    case 5: {
        const bool clears = sheet.control<QCheckBox>("CheckBox1")->isChecked();
        const bool restores = sheet.control<QCheckBox>("CheckBox2")->isChecked();
        const qint32 playerMax = form.value(Field::SpinEdit24);
        const qint32 enemyMax = form.value(Field::SpinEdit23);
        const QString player = form.text(Field::SpinEdit20);
        sheet.click("Button4");
        if (restores && (form.value(Field::SpinEdit20) != playerMax ||
                         form.value(Field::SpinEdit11) != enemyMax))
            m_failure = u"reset did not restore the hit points"_s;
        if (!restores && form.text(Field::SpinEdit20) != player)
            m_failure = u"reset changed the hit points"_s;
        checkSheet(logBefore, false, clears);
        return;
    }
    case 6:
        if (chance(50))
            sheet.chooseJudgement(pick(2) == 0 ? Judgement::Rolled : Judgement::Fixed);
        else if (sheet.control<RadioGroup>("RadioGroup2")->isEnabled())
            sheet.chooseDisclosure(pick(2) == 0 ? Disclosure::Closed : Disclosure::Open);
        break;
    case 7:
        QTest::mouseClick(sheet.control<QCheckBox>(chance(50) ? "CheckBox1" : "CheckBox2"),
                          Qt::LeftButton);
        break;
    case 8:
        sheet.type(field, randomText(true));
        break;
    case 9:
        sheet.paste(field, randomText(false));
        break;
    case 10: {
        SpinField* spin = sheet.field(field);
        QTest::mouseClick(chance(50) ? spin->upButton() : spin->downButton(), Qt::LeftButton);
        break;
    }
    case 11:
        QTest::keyClick(sheet.field(field)->lineEdit(), chance(50) ? Qt::Key_Up : Qt::Key_Down);
        break;
    case 12: {
        auto* selector = sheet.control<PowerSelector>("ComboBox1");
        if (selector->count() > 0)
            sheet.choosePower(pick(selector->count()));
        break;
    }
    case 13: {
        auto* selector = sheet.control<PowerSelector>("ComboBox1");
        selector->setFocus();
        QTest::keyClicks(selector, randomText(true));
        break;
    }
    }
    checkSheet(logBefore, false, false);
}

// A hit-point change must be exactly what the damage line says, less the enemy's armour.
void Soak::checkAttack(const QStringList& added, qint64 hitPointsBefore)
{
    const TForm1& form = m_sheet->form();
    const auto damageLine = std::find_if(added.begin(), added.end(), [](const QString& line) {
        return line.startsWith(u"( 2D6 = "_s);
    });
    qint64 expected = hitPointsBefore;
    if (damageLine != added.end()) {
        ++m_damageLines;
        const qint64 modifier = qint64(form.value(Field::SpinEdit1)) +
                                form.value(Field::SpinEdit7) + form.value(Field::SpinEdit10) +
                                form.value(Field::SpinEdit9);
        const qint64 damage = damageLine->endsWith(u"*** Failed ***"_s)
                                  ? modifier
                                  : damageLine->section(u" = "_s, -1).toLongLong();
        const qint64 armour = form.value(Field::SpinEdit6);
        if (armour < damage)
            expected = saturated(hitPointsBefore - (damage - armour));
        const bool announced = added.contains(u"*** Enemy Damaged ***"_s);
        if (announced != (armour < damage))
            m_failure = u"damage announced wrongly: "_s + *damageLine;
        if (added.contains(u"*** You Win ! ***"_s) != (expected <= 0))
            m_failure = u"the win announced wrongly"_s;
    }
    if (form.value(Field::SpinEdit11) != expected)
        m_failure = u"enemy HP %1, expected %2 after %3"_s.arg(form.value(Field::SpinEdit11))
                        .arg(expected)
                        .arg(added.join(u" | "_s));
}

void Soak::checkDefence(const QStringList& added, qint64 hitPointsBefore)
{
    const TForm1& form = m_sheet->form();
    qint64 expected = hitPointsBefore;
    for (const QString& line : added) {
        if (!line.startsWith(u"  ( 2D6 = "_s))
            continue;
        const QString total = line.section(u" = "_s, -1).section(u' ', 0, 0);
        ++m_damageLines;
        const qint64 armour = qint64(form.value(Field::SpinEdit19)) + form.value(Field::SpinEdit18);
        if (line.endsWith(u"*** You are Damaged ***"_s))
            expected = saturated(hitPointsBefore - (total.toLongLong() - armour));
        else if (line.startsWith(u"  ( 2D6 = 2 )"_s) != line.endsWith(u" *** Success ***"_s))
            m_failure = u"a roll of 2 judged wrongly: "_s + line;
    }
    if (form.value(Field::SpinEdit20) != expected)
        m_failure = u"player HP %1, expected %2 after %3"_s.arg(form.value(Field::SpinEdit20))
                        .arg(expected)
                        .arg(added.join(u" | "_s));
}

void Soak::checkSheet(const QString& logBefore, bool logMayGrow, bool logMayClear)
{
    SheetFixture& sheet = *m_sheet;
    const TForm1& form = sheet.form();
    const QString log = sheet.logText();
    if (logMayClear) {
        if (!log.isEmpty())
            m_failure = u"the log was not cleared"_s;
    } else if (!log.startsWith(logBefore)) {
        m_failure = u"the log lost text"_s;
    } else if (log.size() > logBefore.size() && (!logMayGrow || !log.endsWith(u'\n'))) {
        m_failure = u"the log grew by something other than whole lines"_s;
    }

    // More than eight lines always show the scroll bar; a few short lines never do.
    auto* pane = sheet.control<LogPane>("Memo1");
    const QStringList logLines = sheet.logLines();
    const qsizetype lines = logLines.size();
    const bool scrollBar = pane->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const bool allShort = std::all_of(logLines.begin(), logLines.end(),
                                      [](const QString& line) { return line.size() < 20; });
    if ((lines > LogPane::linesWithoutScrollBar && !scrollBar) ||
        (allShort && lines <= LogPane::linesWithoutScrollBar && scrollBar))
        m_failure = u"scroll bar %1 with %2 lines: %3"_s.arg(scrollBar).arg(lines).arg(
            logLines.join(u" | "_s));

    const auto fixedValue = [&](Field base) {
        return QString::number(qint64(form.value(base)) + 7);
    };
    if (sheet.control<QLineEdit>("Edit1")->text() != fixedValue(Field::SpinEdit3) ||
        sheet.control<QLineEdit>("Edit3")->text() != fixedValue(Field::SpinEdit16) ||
        sheet.control<QLineEdit>("Edit2")->text() != form.text(Field::SpinEdit1) ||
        sheet.control<QLineEdit>("Edit4")->text() != form.text(Field::SpinEdit13))
        m_failure = u"a display does not follow its field"_s;

    const SpinField* critical = sheet.field(Field::SpinEdit8);
    if (!critical->lineEdit()->hasFocus() && (critical->value() < 8 || critical->value() > 99))
        m_failure = u"critical value %1 outside 8..99 after leaving it"_s.arg(critical->text());
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void randomSession()
    {
        const quint32 seed = qEnvironmentVariableIsSet("SOAK_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("SOAK_SEED"))
                                 : 20261208u;
        qInfo("soak seed %u, %d actions", seed, actionCount());
        Soak(seed).run();
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
