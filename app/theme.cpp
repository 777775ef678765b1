#include "theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

namespace qorvin::theme {

namespace {

struct Scale {
    int pixelSize;
    QFont::Weight weight;
};

Scale scaleOf(TextStyle style) {
    switch (style) {
    case TextStyle::titleLarge:
        return {22, QFont::Normal};
    case TextStyle::titleMedium:
        return {16, QFont::Medium};
    case TextStyle::titleSmall:
        return {14, QFont::Medium};
    case TextStyle::bodyLarge:
        return {16, QFont::Normal};
    case TextStyle::bodyMedium:
        return {14, QFont::Normal};
    case TextStyle::bodySmall:
        return {12, QFont::Normal};
    }
    return {14, QFont::Normal};
}

} // namespace

QFont font(int pixelSize, QFont::Weight weight) {
    QFont result(QString::fromLatin1(kFontFamily));
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    return result;
}

QFont font(TextStyle style) {
    const Scale scale = scaleOf(style);
    return font(scale.pixelSize, scale.weight);
}

void registerFonts() {
    static const bool registered = [] {
        for (const char *file :
             {":/fonts/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
              ":/fonts/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
              ":/fonts/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
              ":/fonts/material-design-icons-iconfont/MaterialIcons-Regular.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    Q_UNUSED(registered);
}

QString css(const QColor &color) {
    if (color.alpha() == 255)
        return color.name();
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QPalette palette() {
    QPalette p;
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, primaryContainer);
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::Button, secondary);
    p.setColor(QPalette::ButtonText, primary);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::ToolTipBase, onSurface);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x29, 0x29, 0x29, 0x99));
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::Shadow, shadow);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x29, 0x29, 0x29, 0x61));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x29, 0x29, 0x29, 0x61));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x29, 0x29, 0x29, 0x61));
    return p;
}

QString styleSheet() {
    QColor track = primary;
    track.setAlpha(128);
    QColor disabledFill = onSurface;
    disabledFill.setAlpha(0x1F);
    QColor disabledText = onSurface;
    disabledText.setAlpha(0x61);
    QColor selection = onPrimary;
    selection.setAlpha(41); // 16 %
    QColor hover = primary;
    hover.setAlpha(0x14);
    QColor hoverOnDark = onPrimary;
    hoverOnDark.setAlpha(0x14);
    return QStringLiteral(R"(
* { font-family: "Roboto"; }
QLabel { color: %ON_SURFACE%; background: transparent; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
QToolTip { color: white; background: %ON_SURFACE%; border: none; padding: 4px 8px;
           font-size: 12px; }

QWidget#AppScaffold { background: %SURFACE%; }
QLabel#AppBarTitle { font-size: 22px; color: %ON_SURFACE%; }

QFrame#CardComponent { background: white; border-radius: 12px; }
QFrame#SurfaceCard { background: %SURFACE%; border: 1px solid %OUTLINE%; border-radius: 12px; }
QFrame#WhiteCard { background: white; border: 1px solid %OUTLINE%; border-radius: 12px; }

QProgressBar { background: %TRACK%; border: none; border-radius: 3px; min-height: 6px;
               max-height: 6px; color: transparent; text-align: center; }
QProgressBar::chunk { background: %PRIMARY%; border-radius: 3px; }

QPushButton[asyncStyle="primary"] { background: %PRIMARY%; color: %SECONDARY%;
    border: %RING%px solid transparent; border-radius: 6px; padding: 16px 18px; font-size: 14px;
    font-weight: 500; }
QPushButton[asyncStyle="normal"] { background: %SECONDARY%; color: %PRIMARY%;
    border: %RING%px solid transparent; border-radius: 6px; padding: 18px; font-size: 14px;
    font-weight: 500; }
QPushButton[asyncStyle="small"] { background: %SECONDARY%; color: %PRIMARY%;
    border: %RING%px solid transparent; border-radius: 18px; padding: 8px 10px; font-size: 14px;
    font-weight: 500; }
QPushButton[asyncStyle]:disabled { background: %DISABLED_FILL%; color: %DISABLED_TEXT%; }

QPushButton#TextButton { background: transparent; color: %PRIMARY%;
    border: %RING%px solid transparent; border-radius: 18px; padding: 8px 10px; font-size: 14px;
    font-weight: 500; text-align: left; }
QPushButton#TextButton:hover { background: %HOVER%; }

QComboBox { background: transparent; color: %PRIMARY%; border: %RING%px solid transparent;
            border-radius: 6px; font-size: 14px; padding: 2px 6px; min-width: 120px; }
QComboBox:disabled { color: %DISABLED_TEXT%; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { image: url(:/assets/icons/arrow_drop_down.png); width: 24px; height: 24px; }
QComboBox::down-arrow:disabled { image: url(:/assets/icons/arrow_drop_down_disabled.png); }
QComboBox QAbstractItemView { background: white; color: %PRIMARY%; border: 1px solid %OUTLINE%;
    selection-background-color: %SECONDARY%; selection-color: %PRIMARY%; outline: none; }

QWidget#SideNavigationPanel QLabel { color: white; }
QAbstractButton#NavigationButton { background: transparent; border: %RING%px solid transparent;
    border-radius: 18px; }
QAbstractButton#NavigationButton[shape="stacked"] { border-radius: 12px; }
QAbstractButton#NavigationButton:hover { background: %HOVER_ON_DARK%; }
QAbstractButton#NavigationButton[shape="inline"][selected="true"] { background: %SELECTION%; }

QLineEdit { background: white; color: %ON_SURFACE%; border: %RING%px solid %OUTLINE%;
            border-radius: 6px; padding: 4px 6px; font-size: 14px; }
QLabel#InfoIcon, QLabel#RegisterNotice { border: %RING%px solid transparent; border-radius: 4px; }

/* Focus: one look for every control. A ring in the primary colour on light surfaces; on the
   primary colour and on the navigation's gradient a ring that contrasts with it. */
QPushButton#TextButton:focus, QPushButton[asyncStyle="normal"]:focus,
QPushButton[asyncStyle="small"]:focus, QComboBox:focus, QLabel#InfoIcon:focus,
QLabel#RegisterNotice:focus, QLineEdit:focus { border-color: %FOCUS%; }
QPushButton[asyncStyle="primary"]:focus { border-color: %FOCUS_ON_PRIMARY%; }
QAbstractButton#NavigationButton:focus { border-color: %FOCUS_ON_DARK%;
    background: %FOCUS_FILL_ON_DARK%; }

QLabel#SnackBar { color: white; font-size: 14px; padding: 14px 16px; border-radius: 4px;
                  background: %PRIMARY%; }
QLabel#SnackBar[isError="true"] { background: %ERROR%; }

QFrame#ConfirmationPanel { background: white; border-radius: 12px; }
QFrame#TooltipPanel { background: %ERROR%; border-radius: 5px; }
QFrame#TooltipPanel QLabel { color: white; }
)")
        .replace(QStringLiteral("%ON_SURFACE%"), css(onSurface))
        .replace(QStringLiteral("%SURFACE%"), css(surface))
        .replace(QStringLiteral("%OUTLINE%"), css(outline))
        .replace(QStringLiteral("%TRACK%"), css(track))
        .replace(QStringLiteral("%PRIMARY%"), css(primary))
        .replace(QStringLiteral("%SECONDARY%"), css(secondary))
        .replace(QStringLiteral("%DISABLED_FILL%"), css(disabledFill))
        .replace(QStringLiteral("%DISABLED_TEXT%"), css(disabledText))
        .replace(QStringLiteral("%HOVER%"), css(hover))
        .replace(QStringLiteral("%SELECTION%"), css(selection))
        .replace(QStringLiteral("%ERROR%"), css(error))
        .replace(QStringLiteral("%HOVER_ON_DARK%"), css(hoverOnDark))
        .replace(QStringLiteral("%FOCUS%"), css(focusRing))
        .replace(QStringLiteral("%FOCUS_ON_PRIMARY%"), css(focusRingOnPrimary))
        .replace(QStringLiteral("%FOCUS_ON_DARK%"), css(focusRingOnDark))
        .replace(QStringLiteral("%FOCUS_FILL_ON_DARK%"), css(focusFillOnDark))
        .replace(QStringLiteral("%RING%"), QString::number(kFocusRingWidth));
}

void apply(QApplication &app) {
    registerFonts();
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(palette());
    QApplication::setFont(font(TextStyle::bodyMedium));
    app.setStyleSheet(styleSheet());
}

} // namespace qorvin::theme
