/*
 * Keeps a QTabBar and a list of frames in step by index: the bar's current index decides which
 * frame is visible, and PlacePages lays every frame out beneath the row of tabs. Page does the
 * bounds check for Caption and SetValue and throws OutOfBoundsException outside the pages.
 */
#include "framework/TabPanel.h"

#include <QFrame>
#include <QTabBar>

#include "framework/ControlEvents.h"
#include "framework/RuntimeException.h"

namespace framework {

TabPanel::TabPanel(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int current) {
        // Each tab change shows only the page at the current index, including the change made when
        // the first tab is added.
        for (int i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == current);
        RaiseEvent(Change);
    });
}

QString TabPanel::Caption(int page) const {
    // Called only for its bounds check.
    Page(page);
    return bar_->tabText(page);
}

void TabPanel::AppendPage(const QString& caption) {
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    pages_.append(page);
    // The first tab added becomes current and raises currentChanged: the page
    // must be in the list by then.
    ChangeByCode([&] { bar_->addTab(caption); });
    PlacePages();
    // Later pages start hidden, because adding a tab after the first leaves the current tab where
    // it was.
    page->setVisible(bar_->currentIndex() == pages_.size() - 1);
}

QWidget* TabPanel::Page(int page) const {
    if (page < 0 || page >= pages_.size())
        throw OutOfBoundsException(QStringLiteral("TabPanel %1: no page %2").arg(Name()).arg(page));
    return pages_[page];
}

int TabPanel::Value() const { return bar_->currentIndex(); }

void TabPanel::SetValue(int page) {
    Page(page);
    ChangeByCode([&] { bar_->setCurrentIndex(page); });
}

void TabPanel::ApplyDesign(const ControlRecord& record) {
    Control::ApplyDesign(record);
    for (const QString& caption : record.rows) AppendPage(caption);
    // A design index outside the pages is ignored rather than thrown.
    if (record.listIndex >= 0 && record.listIndex < PageCount()) SetValue(record.listIndex);
}

void TabPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePages();
}

void TabPanel::PlacePages() {
    bar_->setGeometry(0, 0, width(), kTabHeight);
    // qMax keeps page height at zero or more when the panel is shorter than the row of tabs.
    for (QFrame* page : pages_) page->setGeometry(0, kTabHeight, width(), qMax(0, height() - kTabHeight));
}

} // namespace framework
