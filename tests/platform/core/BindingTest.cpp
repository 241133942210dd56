/*
 * Drives property bindings between a small model and a small view and checks that values travel
 * both ways. A notify signal of the model brings its new value to the view, and an edit in the
 * view goes back through the model's setter, which may adjust the value and signal again. Setter
 * calls are counted or hooked, so that echoes and calls made in the middle of a delivery become
 * visible. The lifetime tests destroy, unbind or re-bind a side while a binding exists.
 */
#include "platform/core/QXBinding.h"
#include "platform/core/QXBindingObserver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The source side of the bindings. Its property setters emit only when the value differs, so
// setting an equal value tells a binding nothing. `fixed` has no WRITE function and changes
// through changeFixed(), which emits on every call.
class BindingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(bool flag READ flag WRITE setFlag NOTIFY flagChanged)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int limited READ limited WRITE setLimited NOTIFY limitedChanged)
    Q_PROPERTY(int fixed READ fixed NOTIFY fixedChanged)
    Q_PROPERTY(BindingModel* child READ child WRITE setChild NOTIFY childChanged)
public:
    int count() const { return m_count; }
    void setCount(int v)
    {
        ++countWrites;
        if (v != m_count) {
            m_count = v;
            emit countChanged();
        }
    }
    bool flag() const { return m_flag; }
    void setFlag(bool v)
    {
        if (v != m_flag) {
            m_flag = v;
            emit flagChanged();
        }
    }
    double level() const { return m_level; }
    void setLevel(double v)
    {
        if (v != m_level) {
            m_level = v;
            emit levelChanged();
        }
    }
    QString title() const { return m_title; }
    void setTitle(const QString& v)
    {
        if (v != m_title) {
            m_title = v;
            emit titleChanged();
        }
    }
    // Keeps itself within 0...10, as settings models keep their values in range.
    int limited() const { return m_limited; }
    void setLimited(int v)
    {
        // Clamped before the comparison, so the signal carries the adjusted state: 50 is stored as
        // 10, and a further 60 then emits nothing.
        v = std::clamp(v, 0, 10);
        if (v != m_limited) {
            m_limited = v;
            emit limitedChanged();
        }
    }
    int fixed() const { return m_fixed; }
    void changeFixed(int v)
    {
        m_fixed = v;
        emit fixedChanged();
    }
    BindingModel* child() const { return m_child; }
    void setChild(BindingModel* v)
    {
        if (v != m_child) {
            m_child = v;
            emit childChanged();
        }
    }

    // Counts the calls of setCount(), also those with an equal value, so a needless write back
    // shows up even when it changes nothing.
    int countWrites = 0;

signals:
    void countChanged();
    void flagChanged();
    void levelChanged();
    void titleChanged();
    void limitedChanged();
    void fixedChanged();
    void childChanged();

private:
    int m_count = 0;
    bool m_flag = false;
    double m_level = 0.0;
    QString m_title;
    int m_limited = 0;
    int m_fixed = 0;
    // A weak reference: it turns null when the child is destroyed, and childChanged() is not
    // emitted then. The child stays owned by the test.
    QPointer<BindingModel> m_child;
};

// A plain receiver: `value` is an editable value (it has a NOTIFY signal), `shown` is display only.
class BindingView : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariant shown READ shown WRITE setShown)
    Q_PROPERTY(bool on READ on WRITE setOn)
    Q_PROPERTY(double amount READ amount WRITE setAmount)
    Q_PROPERTY(qlonglong big READ big WRITE setBig)
public:
    int value() const { return m_value; }
    // Counts the call and runs the hook before the value is stored. Whatever the hook does, such
    // as unbinding or setting the model again, therefore happens in the middle of a delivery, and
    // `v` is still stored afterwards.
    void setValue(int v)
    {
        ++valueWrites;
        if (onWrite)
            onWrite();
        if (v != m_value) {
            m_value = v;
            emit valueChanged(v);
        }
    }
    QVariant shown() const { return m_shown; }
    void setShown(const QVariant& v) { m_shown = v; }
    bool on() const { return m_on; }
    void setOn(bool v) { m_on = v; }
    double amount() const { return m_amount; }
    void setAmount(double v) { m_amount = v; }
    qlonglong big() const { return m_big; }
    void setBig(qlonglong v) { m_big = v; }

    int valueWrites = 0;
    // Runs inside setValue() when set. A hook that causes another setValue() on the same view is
    // entered again, so it has to end that recursion itself.
    std::function<void()> onWrite;

signals:
    void valueChanged(int);

private:
    // Starts at -1 so that taking over a model's initial 0 can be told from never having been
    // written.
    int m_value = -1;
    QVariant m_shown;
    bool m_on = false;
    double m_amount = 0.0;
    qlonglong m_big = 0;
};

// GoogleTest builds a new fixture for each test, so values and bindings do not carry over. Members
// are destroyed in reverse order, the view before the model.
struct Binding : ::testing::Test {
    BindingModel model;
    BindingView view;
};

// Names the editable property of BindingView and likewise the `value` property of QSlider.
const QString kValue = QStringLiteral("value");

} // namespace

TEST_F(Binding, TakesTheValueAtOnceAndFollowsEveryChange)
{
    model.setCount(7);
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    EXPECT_EQ(view.value(), 7);
    model.setCount(8);
    EXPECT_EQ(view.value(), 8);
    model.setCount(9);
    EXPECT_EQ(view.value(), 9);
}

TEST_F(Binding, UnbindingByNameAloneEndsTheBinding)
{
    BindingModel other;
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    // Neither the object nor the key path matches the bound ones; the receiver and its property
    // name are enough to find the binding.
    qxunbindToObjectWithKeyPath(&view, kValue, &other, QStringLiteral("somethingElse"));
    EXPECT_FALSE(QXBindingObserver::isBound(&view, kValue));
    model.setCount(3);
    // 0 is what the view took over when it was bound; the 3 set after unbinding did not arrive.
    EXPECT_EQ(view.value(), 0);
    view.setValue(5); // no longer written back
    EXPECT_EQ(model.count(), 3);
}

TEST_F(Binding, BindingANameAgainReplacesTheFormerBinding)
{
    BindingModel second;
    second.setLimited(4);
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &second, QStringLiteral("limited")));
    EXPECT_EQ(view.value(), 4);
    model.setCount(20);
    EXPECT_EQ(view.value(), 4);
    second.setLimited(6);
    EXPECT_EQ(view.value(), 6);
    view.setValue(2);
    EXPECT_EQ(second.limited(), 2);
    // Still 20, because the view's edit went to the binding now in force and not to the replaced
    // one.
    EXPECT_EQ(model.count(), 20);
}

TEST_F(Binding, UnusableBindingsAreRefusedAndLeaveTheFormerOne)
{
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    EXPECT_FALSE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("noSuchKey")));
    // Refused for its empty segment and not for the missing child: the next test binds
    // "child.count" while the child is null and succeeds.
    EXPECT_FALSE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("child..count")));
    EXPECT_FALSE(
        qxbindToObjectWithKeyPath(&view, QStringLiteral("noSuchProperty"), &model, QStringLiteral("count")));
    EXPECT_FALSE(qxbindToObjectWithKeyPath(nullptr, kValue, &model, QStringLiteral("count")));
    EXPECT_FALSE(qxbindToObjectWithKeyPath(&view, kValue, nullptr, QStringLiteral("count")));
    model.setCount(12);
    // The first binding has to survive all the refusals above, so a bind must be checked before
    // the former one is dropped.
    EXPECT_EQ(view.value(), 12);
}

TEST_F(Binding, DottedKeyPathFollowsTheObjectNowAlongIt)
{
    BindingModel first;
    first.setCount(1);
    auto second = std::make_unique<BindingModel>();
    second->setCount(2);

    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("child.count")));
    // The view began at -1, so 0 shows that the empty value was really written.
    EXPECT_EQ(view.value(), 0) << "a broken path gives the empty value";
    model.setChild(&first);
    EXPECT_EQ(view.value(), 1);
    first.setCount(11);
    EXPECT_EQ(view.value(), 11);

    model.setChild(second.get());
    EXPECT_EQ(view.value(), 2);
    first.setCount(100);
    EXPECT_EQ(view.value(), 2) << "the former object is no longer watched";
    view.setValue(22);
    EXPECT_EQ(second->count(), 22) << "edits go to the object now on the path";
    EXPECT_EQ(first.count(), 100);

    second.reset(); // the owner only holds a weak reference, so the path breaks
    EXPECT_EQ(view.value(), 0);
    // The child reference is null by now, so setting `first` counts as a change and emits. The
    // view then takes the 100 that `first` was given while it was off the path.
    model.setChild(&first);
    EXPECT_EQ(view.value(), 100);
}

TEST_F(Binding, EditsAreWrittenBackOnceAndTheModelsAdjustmentIsShown)
{
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    // Taken after binding, since handing over the first value already writes to the view.
    const int writesBefore = model.countWrites;
    const int viewWritesBefore = view.valueWrites;
    view.setValue(5);
    EXPECT_EQ(model.count(), 5);
    EXPECT_EQ(model.countWrites - writesBefore, 1);
    // The single write is the edit itself. The model's countChanged() comes back while the edit is
    // being written, and setting the same 5 on the view again would make this 2.
    EXPECT_EQ(view.valueWrites - viewWritesBefore, 1) << "no echo back to the control";

    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("limited")));
    view.setValue(50);
    EXPECT_EQ(model.limited(), 10);
    // The model stored 10 for the 50 that was entered, and its signal must get through to the view
    // although it arrives during the write back.
    EXPECT_EQ(view.value(), 10);
}

TEST_F(Binding, ReadOnlyModelPropertiesAreNotWrittenBack)
{
    model.changeFixed(3);
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("fixed")));
    EXPECT_EQ(view.value(), 3);
    view.setValue(9);
    // `fixed` cannot be written, so the view's 9 stays its own until the model next changes.
    EXPECT_EQ(model.fixed(), 3);
    model.changeFixed(4);
    EXPECT_EQ(view.value(), 4);
}

TEST_F(Binding, EditableControlsWriteTheirValueBack)
{
    BindingModel child;
    // This flag drives the check box's `enabled` property below, and click() does nothing on a
    // disabled button, so it must be true before the click.
    child.setFlag(true);
    model.setChild(&child);
    QCheckBox check;
    QSlider slider;
    // A slider clamps to its range, so the range is set before the binding hands over a value. It
    // is wider than the model's 0 to 10, which leaves the adjusting of 60 to the model.
    slider.setRange(0, 100);
    QLineEdit edit;

    ASSERT_TRUE(qxbindToObjectWithKeyPath(&check, QStringLiteral("checked"), &model, QStringLiteral("flag")));
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&slider, kValue, &model, QStringLiteral("child.limited")));
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&edit, QStringLiteral("text"), &model, QStringLiteral("title")));
    // A second property of the same check box, bound to another object: bindings are kept per
    // receiver and property name, so this one does not replace `checked`.
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&check, QStringLiteral("enabled"), &child, QStringLiteral("flag")));

    check.click();
    EXPECT_TRUE(model.flag());
    slider.setValue(60);
    EXPECT_EQ(child.limited(), 10);
    EXPECT_EQ(slider.value(), 10);
    edit.setText(QStringLiteral("Paris"));
    EXPECT_EQ(model.title(), QStringLiteral("Paris"));

    model.setFlag(false);
    EXPECT_FALSE(check.isChecked());
    model.setTitle(QStringLiteral("Oslo"));
    EXPECT_EQ(edit.text(), QStringLiteral("Oslo"));
    EXPECT_TRUE(check.isEnabled());
    child.setFlag(false);
    EXPECT_FALSE(check.isEnabled());
}

TEST_F(Binding, ValuesAreConvertedBetweenCompatibleTypes)
{
    // The cases run in order on one model, and its setters are silent on equal values. Each change
    // must therefore differ from what was left before, as count does with 2, 3 and 4.
    struct Case {
        const char* name;
        const char* keyPath;
        std::function<void()> change;
        std::function<bool()> holds;
    } cases[] = {
        { "on", "count", [&] { model.setCount(2); }, [&] { return view.on(); } },
        { "amount", "count", [&] { model.setCount(3); }, [&] { return view.amount() == 3.0; } },
        { "big", "count", [&] { model.setCount(4); }, [&] { return view.big() == 4; } },
        { "value", "flag", [&] { model.setFlag(true); }, [&] { return view.value() == 1; } },
        { "value", "level", [&] { model.setLevel(6.0); }, [&] { return view.value() == 6; } },
        { "shown", "title", [&] { model.setTitle(QStringLiteral("x")); },
            [&] { return view.shown() == QVariant(QStringLiteral("x")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            qxbindToObjectWithKeyPath(&view, QLatin1String(c.name), &model, QLatin1String(c.keyPath)));
        c.change();
        EXPECT_TRUE(c.holds());
        // Ends the tie before the next case. Otherwise `value` would still be bound to `level`
        // when 5 is set after the loop, and the edit would be written back.
        qxunbindToObjectWithKeyPath(&view, QLatin1String(c.name));
    }

    // A value that does not convert leaves the receiver as it was.
    view.setValue(5);
    model.setTitle(QStringLiteral("not a number"));
    // The binding is accepted even though its first value cannot be converted to a number; just
    // the write to the view is left out.
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("title")));
    EXPECT_EQ(view.value(), 5);
}

TEST(BindingLifetime, EndsWhenEitherSideIsDestroyed)
{
    BindingModel model;
    {
        BindingView view;
        ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    }
    model.setCount(3); // must not touch the destroyed receiver

    BindingView view;
    {
        BindingModel gone;
        gone.setCount(4);
        ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &gone, QStringLiteral("count")));
    }
    // Losing the bound object itself ends the binding and keeps the last value, 4. That differs
    // from losing an object further along a dotted path, where the binding lives on and shows the
    // empty value.
    EXPECT_FALSE(QXBindingObserver::isBound(&view, kValue));
    EXPECT_EQ(view.value(), 4);
    view.setValue(6); // nothing left to write to
}

TEST(BindingLifetime, ReceiverMayUnbindItselfWhileTakingAValue)
{
    BindingModel model;
    BindingView view;
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    view.onWrite = [&] { qxunbindToObjectWithKeyPath(&view, kValue); };
    model.setCount(1);
    // The hook ended the binding before setValue() stored anything, yet the 1 already on its way
    // is kept.
    EXPECT_EQ(view.value(), 1);
    EXPECT_FALSE(QXBindingObserver::isBound(&view, kValue));
    view.onWrite = nullptr;
    model.setCount(2);
    EXPECT_EQ(view.value(), 1);

    // Re-binding from inside the first value replaces the binding being made.
    BindingModel other;
    other.setCount(9);
    view.onWrite = [&] {
        view.onWrite = nullptr;
        qxbindToObjectWithKeyPath(&view, kValue, &other, QStringLiteral("count"));
    };
    // Succeeds although the hook replaces this very binding during its first write; the name is
    // bound afterwards, but to `other`.
    ASSERT_TRUE(qxbindToObjectWithKeyPath(&view, kValue, &model, QStringLiteral("count")));
    EXPECT_TRUE(QXBindingObserver::isBound(&view, kValue));
    model.setCount(3);
    // The view's exact value is not compared here, as the outer setValue() stores the model's
    // first value after the inner binding has delivered its own.
    EXPECT_NE(view.value(), 3);
    other.setCount(10);
    EXPECT_EQ(view.value(), 10);
}

TEST(BindingLifetime, ManyBindingsOfOnePropertyEachEndWithItsLatestValue)
{
    BindingModel model;
    // Held by pointer, so one receiver can be destroyed during a delivery by resetting its slot.
    std::vector<std::unique_ptr<BindingView>> views;
    for (int i = 0; i < 4; ++i) {
        views.push_back(std::make_unique<BindingView>());
        ASSERT_TRUE(qxbindToObjectWithKeyPath(views.back().get(), kValue, &model, QStringLiteral("count")));
    }
    // While one change is told: the first receiver changes the model again, and the second ends
    // the third's binding and destroys the fourth receiver.
    views[0]->onWrite = [&] {
        // The condition stops the recursion: the nested change calls this hook with the count at
        // 2, and nothing more is set.
        if (model.count() == 1)
            model.setCount(2);
    };
    views[1]->onWrite = [&] {
        qxunbindToObjectWithKeyPath(views[2].get(), kValue);
        views[3].reset();
    };
    model.setCount(1);
    // (The first receiver stores its value after the change it caused, so it ends with 1.)
    EXPECT_EQ(views[1]->value(), 2);
    // Ended by another receiver's hook while the same change was being told, so the list of
    // receivers must bear losing entries during the walk.
    EXPECT_FALSE(QXBindingObserver::isBound(views[2].get(), kValue));
    EXPECT_EQ(views[3], nullptr);

    // The fourth slot is null by now and must be skipped. The hooks are cleared so that the next
    // change is a plain one.
    for (auto& view : views)
        if (view)
            view->onWrite = nullptr;
    model.setCount(3);
    EXPECT_EQ(views[0]->value(), 3);
    EXPECT_EQ(views[1]->value(), 3);
    EXPECT_NE(views[2]->value(), 3);

    // Once every binding of the property ended, a new one follows it again.
    qxunbindToObjectWithKeyPath(views[0].get(), kValue);
    qxunbindToObjectWithKeyPath(views[1].get(), kValue);
    ASSERT_TRUE(qxbindToObjectWithKeyPath(views[2].get(), kValue, &model, QStringLiteral("count")));
    model.setCount(4);
    EXPECT_EQ(views[2]->value(), 4);
    // Unbound before the count went to 4, so it keeps the 3 it took last.
    EXPECT_EQ(views[0]->value(), 3);
}

#include "BindingTest.moc"
