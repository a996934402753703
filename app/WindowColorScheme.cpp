/*
 * Builds a light or dark QPalette and writes it onto a window's Qt Quick palette object, once at
 * construction and again whenever the effective scheme changes. apply() reads the scheme and has
 * paletteFor() choose the colours; copyGroup() then sets them by property name, first on the whole
 * palette and then on its disabled group.
 */
#include "WindowColorScheme.h"

#include "settings/AppearancesSettings.h"

#include <QQuickWindow>

#include <array>
#include <utility>

namespace orvane {

namespace {

// A QML window's palette is a Qt Quick palette object; its colours are properties named
// after the roles, for all groups at once or for one group.
constexpr std::array<std::pair<QPalette::ColorRole, const char*>, 15> paletteRoles{{
    {QPalette::Window, "window"},
    {QPalette::WindowText, "windowText"},
    {QPalette::Base, "base"},
    {QPalette::AlternateBase, "alternateBase"},
    {QPalette::Text, "text"},
    {QPalette::Button, "button"},
    {QPalette::ButtonText, "buttonText"},
    {QPalette::BrightText, "brightText"},
    {QPalette::PlaceholderText, "placeholderText"},
    {QPalette::ToolTipBase, "toolTipBase"},
    {QPalette::ToolTipText, "toolTipText"},
    {QPalette::Highlight, "highlight"},
    {QPalette::HighlightedText, "highlightedText"},
    {QPalette::Link, "link"},
    {QPalette::Mid, "mid"},
}};

// Roles missing from paletteRoles are not written, so the target keeps its own colours for them.
void copyGroup(const QPalette& from, QPalette::ColorGroup group, QObject& to)
{
    for (const auto& [role, name] : paletteRoles)
        to.setProperty(name, from.color(group, role));
}

} // namespace

WindowColorScheme::WindowColorScheme(AppearancesSettings& settings, QQuickWindow& window, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , window_(&window)
{
    connect(&settings_, &AppearancesSettings::effectiveColorSchemeChanged, this, &WindowColorScheme::apply);
    // The signal reports later changes only; this call gives the window its first colours.
    apply();
}

QPalette WindowColorScheme::paletteFor(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::Dark;
    const QColor window = dark ? QColor(0x12, 0x13, 0x17) : QColor(0xf2, 0xf2, 0xf5);
    const QColor base = dark ? QColor(0x1e, 0x1f, 0x25) : QColor(Qt::white);
    const QColor button = dark ? QColor(0x2a, 0x2b, 0x32) : QColor(0xe4, 0xe4, 0xe9);
    const QColor text = dark ? QColor(Qt::white) : QColor(0x14, 0x14, 0x18);
    const QColor muted = dark ? QColor(0x9a, 0x9b, 0xa3) : QColor(0x6c, 0x6d, 0x75);

    // This constructor derives the other roles from the two colours. Most are set outright below,
    // but Mid, which paletteRoles also copies, keeps its derived shade.
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, button);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x80, 0xed));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, dark ? QColor(0x6a, 0xa8, 0xff) : QColor(0x1a, 0x5f, 0xd0));
    // setColor() without a group, as above, sets every group, so the disabled colours must follow
    // it: in the dark scheme disabled text ends as 9a9ba3 while active text stays white.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    return palette;
}

void WindowColorScheme::apply()
{
    if (!window_)
        return;
    auto* palette = window_->property("palette").value<QObject*>();
    if (!palette)
        return;
    const QPalette colours = paletteFor(settings_.effectiveColorScheme());
    // Colours set on the palette object itself count for all groups, so the disabled group is
    // written second; the other way round its muted text would be overwritten.
    copyGroup(colours, QPalette::Active, *palette);
    if (auto* disabled = palette->property("disabled").value<QObject*>())
        copyGroup(colours, QPalette::Disabled, *disabled);
}

} // namespace orvane

#include "moc_WindowColorScheme.cpp"
