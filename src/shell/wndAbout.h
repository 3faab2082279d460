#pragma once

#include <QPixmap>

#include "framework/Window.h"

namespace framework {
class Label;
} // namespace framework
class urlText;

// The about box: the about picture as a free-standing window shaped by its
// mask, a third of the free height from the top of the main screen and centred
// across, with the copyright line, the version line and a link to the product's
// web site over it. A click closes it; a click on the link also opens the site.
// It has no buttons, so no key closes it.
class wndAbout : public framework::Window {
public:
    explicit wndAbout(QWidget* parent = nullptr);

    // Builds a new box and shows it modally; returns when it has closed.
    static void ShowAbout();

    // The copyright line: the project's years, from its first to the build's
    // ("2026" alone while they are one), and the maker.
    static QString CopyrightLine();
    // The version line: the short version, ", " and the build date as a short date.
    static QString VersionLine();

    // Controls, in design order.
    framework::Label* copyright_notice = nullptr;
    framework::Label* VersionInfo = nullptr;
    urlText* homepage = nullptr;

    // Closes the box; the link then opens its address.
    bool homepage_Action();

    // The picture the box shows, its mask applied; the design size in dark blue
    // when the picture is missing.
    const QPixmap& Picture() const { return pic_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap pic_;
    bool pressed_ = false;
};
