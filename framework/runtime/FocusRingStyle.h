// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QPointer>
#include <QProxyStyle>

class QFocusFrame;

namespace framework {

// The keyboard focus in plain sight, wherever it is and however it got
// there, for a player three metres from the screen: the platform's own
// style, with a ring around whatever has the focus in any of the
// application's windows (Qt's own dialogs and an open list included) and
// around the current row of a focused list. Qt's styles draw their focus
// frame only after a key moved the focus, never for a focus set by the
// program or the pad, and then one pixel thin.
//
// The ring is a light band just outside the widget's edge, with a dark
// band inside the edge and a dark outline around it all, so that at least
// 3 px of it stand out from whatever lies there (the window's black
// backdrop, a dialog's grey, a field's white, a default button's blue).
// It is one QFocusFrame that follows the focus; sizes are in
// device-independent pixels, so the ring scales with the screen.
class FocusRingStyle : public QProxyStyle
{
public:
    // The bands' thickness; and their colours, whose contrast with each
    // other (10:1) leaves at least 3:1 against any colour for one of them.
    static constexpr int kBand = 3;    // the light band and the dark one, each
    static constexpr int kOutline = 1; // the dark line around the light band
    static constexpr int kOutside = kOutline + kBand;
    static inline const QColor kLight{0xff, 0xcc, 0x00};
    static inline const QColor kDark{0x0a, 0x25, 0x40};

    // Wraps the application's style; the application owns it.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    FocusRingStyle() = default;
    void follow(QWidget *focus);

    QPointer<QFocusFrame> m_frame; // made on the first focus, and again after its window went
};

} // namespace framework
