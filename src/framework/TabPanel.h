#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "framework/Control.h"

class QTabBar;
class QFrame;

namespace framework {

// A panel of tabbed pages; Value is the selected tab (from 0). Controls of the
// window design lie on a page by naming the panel and the page. Change is raised
// whenever the selected tab changes, by a click or by code.
class TabPanel : public QWidget, public Control {
public:
    // Height of the row of tabs above the pages.
    static constexpr int kTabHeight = 24;

    explicit TabPanel(QWidget* parent);

    QWidget* Widget() override { return this; }

    int PageCount() const { return int(pages_.size()); }
    QString Caption(int page) const;
    void AppendPage(const QString& caption);
    // The widget controls of a page lie on; throws OutOfBoundsException outside.
    QWidget* Page(int page) const;

    int Value() const;
    // Values outside the pages throw OutOfBoundsException.
    void SetValue(int page);

    std::function<void()> Change;

protected:
    void ApplyDesign(const ControlRecord& record) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePages();

    QTabBar* bar_;
    QList<QFrame*> pages_;
};

} // namespace framework
