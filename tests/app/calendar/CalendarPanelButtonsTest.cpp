#include "app/calendar/QXCalendarContainerView.h"
#include "app/calendar/QXGoToTodayButton.h"
#include "app/calendar/QXOpenCloseButton.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/ZVMainMenuModel.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "tests/app/calendar/CalendarFixture.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The box of the pixels of a button, seen in its window, that differ from the background (the
// button's top left corner).
QRect inkOf(QWidget* button)
{
    QWidget* window = button->window();
    const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
    const QImage image = window->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor background = image.pixelColor(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red())
                + std::abs(c.green() - background.green()) + std::abs(c.blue() - background.blue());
            if (distance > 60)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The compact panel set up inside a window that is shown only afterwards, as at the program's
// launch with the calendar left on.
class CalendarPanelButtons : public CalendarFixture,
                             public ::testing::WithParamInterface<Qt::LayoutDirection> {
public:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        QXPreferencesModel::sharedInstance().menusModel()->setIsCalendarPanelVisible(true);
        m_timer = std::make_unique<QXTimer>();
        m_timer->setIsWindowDateActive(true);
        m_timer->forceUpdateTimers();
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 300);
        // A black ground, so that the labels' light grey ink stands out in any colour scheme.
        QPalette ground = m_window->palette();
        ground.setColor(QPalette::Window, Qt::black);
        m_window->setPalette(ground);
        m_window->setAutoFillBackground(true);
        m_container = new QXCalendarCompactContainerView(m_window.get());
        m_container->setLayoutDirection(GetParam());
        m_container->setTimeSource(m_timer.get());
        m_container->setGeometry(0, 0, 300, 290);
        m_container->initCustomControl();
        m_window->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        m_window.reset();
        m_timer.reset();
        QXPreferencesModel::sharedInstance().menusModel()->setIsCalendarPanelVisible(false);
        CalendarFixture::TearDown();
    }

    QXCalendarContainerView& container() { return *m_container; }
    template <class Button> Button* button() const
    {
        return m_container->previousNextContainer()->findChild<Button*>();
    }

private:
    std::unique_ptr<QXTimer> m_timer;
    std::unique_ptr<QWidget> m_window;
    QXCalendarContainerView* m_container = nullptr;
};

// The previous and next arrows are the same small chevron, each inside its own button; the
// open/close chevron is drawn at the middle of its button; the today button draws its calendar
// sheet around the day number.
TEST_P(CalendarPanelButtons, TitleButtonsDrawTheirIconsAtTheirSize)
{
    auto* previous = button<QXLeftArrowButton>();
    auto* next = button<QXRightArrowButton>();
    ASSERT_TRUE(previous && next && container().todayButton() && container().openCloseButton());

    const QRect back = inkOf(previous);
    const QRect forward = inkOf(next);
    ASSERT_FALSE(back.isEmpty());
    ASSERT_FALSE(forward.isEmpty());
    EXPECT_LE(forward.height(), 12);
    EXPECT_NEAR(back.height(), forward.height(), 1);
    EXPECT_NEAR(back.width(), forward.width(), 1);

    QXOpenCloseButton* openClose = container().openCloseButton();
    const QRect chevron = inkOf(openClose);
    ASSERT_FALSE(chevron.isEmpty());
    EXPECT_NEAR(chevron.center().x(), openClose->width() / 2.0, 3);
    EXPECT_NEAR(chevron.center().y(), openClose->height() / 2.0, 3);

    // The digits alone are far smaller than the sheet, which is the button's width less 5.
    QXGoToTodayButton* today = container().todayButton();
    const QRect sheet = inkOf(today);
    EXPECT_GE(sheet.width(), today->width() - 7);
    EXPECT_GE(sheet.height(), today->width() - 9);
}

INSTANTIATE_TEST_SUITE_P(BothDirections, CalendarPanelButtons,
    ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
    [](const ::testing::TestParamInfo<Qt::LayoutDirection>& info) {
        return std::string(info.param == Qt::LeftToRight ? "LeftToRight" : "RightToLeft");
    });

} // namespace
