/*
 * Resolves symbol names to font glyphs or resource pictures through two tables fixed at compile
 * time. find does the bare lookup without needing an instance; entry wraps its result for QML,
 * filling in the font family the constructor learned when it registered the icon font. pictureUrl
 * goes through entry, so both report an unknown name in the same way, once for each name. The
 * instance's own state is just that family and the set of names already reported.
 */
#include "components/SymbolTable.h"

#include "components/FontManager.h"
#include "core/platform/Log.h"
#include "icons/Icons.h"

#include <QFontDatabase>

#include <array>
#include <string_view>

namespace orvane {

namespace {

constexpr auto iconFontPath = ":/fonts/MaterialIcons-Regular.ttf";

// Tells find which font family a glyph needs. The same code point can be a different picture in
// another font, so a row with the wrong value shows the wrong icon or none.
enum IconFont
{
    material, // the symbol-style names, drawn with Material icons
    fluent,   // the "ic_fluent_…" names, drawn with their own icon font
};

struct GlyphRow
{
    // Points at a string literal, which lives as long as the program, so the table owns no memory
    // and can be constexpr.
    std::string_view name;
    char32_t glyph;
    // Rows that leave this out use the Material font, so a glyph from the other font must say so.
    IconFont font = material;
};

// Glyphs of the bundled icon fonts; a comment names the Material font's own icon.
constexpr std::array glyphRows = {
    // clang-format off
    GlyphRow{"airplay.video", 0xe055}, // airplay
    GlyphRow{"arrow.clockwise", 0xe5d5}, // refresh
    GlyphRow{"arrow.clockwise.circle.fill", 0xe2e7}, // change_circle
    GlyphRow{"arrow.counterclockwise", 0xe042}, // replay
    GlyphRow{"arrow.down", 0xe5db}, // arrow_downward
    GlyphRow{"arrow.down.circle", 0xf181}, // arrow_circle_down
    GlyphRow{"arrow.trianglehead.2.clockwise.rotate.90", 0xe627}, // sync
    GlyphRow{"arrow.up", 0xe5d8}, // arrow_upward
    GlyphRow{"calendar", 0xe935}, // calendar_today
    GlyphRow{"calendar.badge.clock", 0xe916}, // date_range
    GlyphRow{"captions.bubble", 0xe01c}, // closed_caption
    GlyphRow{"character.textbox", 0xe053}, // sort_by_alpha
    GlyphRow{"checkmark", 0xe5ca}, // check
    GlyphRow{"checkmark.circle", 0xe92d}, // check_circle_outline
    GlyphRow{"checkmark.circle.fill", 0xe86c}, // check_circle
    GlyphRow{"chevron.down", 0xe5cf}, // expand_more
    GlyphRow{"chevron.right", 0xe5cc}, // chevron_right
    GlyphRow{"chevron.up", 0xe5ce}, // expand_less
    GlyphRow{"circle", 0xe836}, // radio_button_unchecked
    GlyphRow{"clock", 0xe8b5}, // schedule
    GlyphRow{"cloud.fill", 0xe2bd}, // cloud
    GlyphRow{"desktopcomputer", 0xe30c}, // desktop_windows
    GlyphRow{"ellipsis.circle", 0xe5d3}, // more_horiz
    GlyphRow{"exclamationmark.circle.fill", 0xe000}, // error
    GlyphRow{"exclamationmark.triangle", 0xf083}, // warning_amber
    GlyphRow{"exclamationmark.triangle.fill", 0xe002}, // warning
    GlyphRow{"externaldrive", 0xe1db}, // storage
    GlyphRow{"eye", 0xe8f4}, // visibility
    GlyphRow{"eye.slash", 0xe8f5}, // visibility_off
    GlyphRow{"film.fill", 0xe02c}, // movie
    GlyphRow{"folder", 0xe2c8}, // folder_open
    GlyphRow{"folder.fill", 0xe2c7}, // folder
    GlyphRow{"gear", 0xe8b8}, // settings
    GlyphRow{"gearshape", 0xe8b8}, // settings
    GlyphRow{"gobackward.10", 0xe059}, // replay_10
    GlyphRow{"goforward.10", 0xe056}, // forward_10
    GlyphRow{"heart", 0xe87e}, // favorite_border
    GlyphRow{"heart.fill", 0xe87d}, // favorite
    GlyphRow{"icloud", 0xe2c2}, // cloud_queue
    GlyphRow{"icloud.fill", 0xe2bd}, // cloud
    GlyphRow{"info.circle.fill", 0xe88e}, // info
    GlyphRow{"iphone", 0xe325}, // phone_iphone
    GlyphRow{"line.3.horizontal.decrease", 0xe152}, // filter_list
    GlyphRow{"link", 0xe157}, // link
    GlyphRow{"list.bullet", 0xe896}, // list
    GlyphRow{"list.bullet.rectangle", 0xe8ef}, // view_list
    GlyphRow{"lock", 0xe897}, // lock
    GlyphRow{"lock.circle", 0xe899}, // lock_outline
    GlyphRow{"magnifyingglass", 0xe8b6}, // search
    GlyphRow{"network", 0xeb2f}, // lan
    GlyphRow{"pause.circle", 0xe036}, // pause_circle_outline
    GlyphRow{"pause.fill", 0xe034}, // pause
    GlyphRow{"pc", 0xe30a}, // computer
    GlyphRow{"pencil", 0xe3c9}, // edit
    GlyphRow{"person", 0xe7fd}, // person
    GlyphRow{"person.circle", 0xe853}, // account_circle
    GlyphRow{"play", 0xe037}, // play_arrow
    GlyphRow{"play.circle", 0xe039}, // play_circle_outline
    GlyphRow{"play.fill", 0xe037}, // play_arrow
    GlyphRow{"play.rectangle.fill", 0xf06a}, // smart_display
    GlyphRow{"plus", 0xe145}, // add
    GlyphRow{"plus.circle", 0xe148}, // add_circle_outline
    GlyphRow{"plus.circle.fill", 0xe147}, // add_circle
    GlyphRow{"plus.magnifyingglass", 0xe8ff}, // zoom_in
    GlyphRow{"questionmark.circle", 0xe8fd}, // help_outline
    GlyphRow{"rotate.3d", 0xe84d}, // 3d_rotation
    GlyphRow{"server.rack", 0xe875}, // dns
    GlyphRow{"smartphone", 0xe32c}, // smartphone
    GlyphRow{"speaker.wave.2", 0xe050}, // volume_up
    GlyphRow{"speedometer", 0xe9e4}, // speed
    GlyphRow{"stop.circle", 0xef71}, // stop_circle
    GlyphRow{"tag", 0xf05b}, // sell
    GlyphRow{"text.bubble", 0xe0cb}, // chat_bubble_outline
    GlyphRow{"text.bubble.fill", 0xe0ca}, // chat_bubble
    GlyphRow{"textformat", 0xe165}, // text_format
    GlyphRow{"trash", 0xe872}, // delete
    GlyphRow{"trash.circle", 0xe92e}, // delete_outline
    GlyphRow{"tv", 0xe333}, // tv
    GlyphRow{"tv.fill", 0xe639}, // live_tv
    GlyphRow{"tv.slash", 0xe647}, // tv_off
    GlyphRow{"waveform", 0xe1b8}, // graphic_eq
    GlyphRow{"wifi.slash", 0xe648}, // wifi_off
    GlyphRow{"xmark.circle", 0xe888}, // highlight_off
    GlyphRow{"xmark.circle.fill", 0xe5c9}, // cancel
    GlyphRow{"ic_fluent_arrow_clockwise_24_filled", Icons::codePoint(Icons::ic_fluent_arrow_clockwise_24_filled), fluent},
    GlyphRow{"ic_fluent_arrow_counterclockwise_24_filled", Icons::codePoint(Icons::ic_fluent_arrow_counterclockwise_24_filled), fluent},
    GlyphRow{"ic_fluent_arrow_sync_24_filled", Icons::codePoint(Icons::ic_fluent_arrow_sync_24_filled), fluent},
    GlyphRow{"ic_fluent_chevron_left_24_filled", Icons::codePoint(Icons::ic_fluent_chevron_left_24_filled), fluent},
    GlyphRow{"ic_fluent_clock_24_filled", Icons::codePoint(Icons::ic_fluent_clock_24_filled), fluent},
    GlyphRow{"ic_fluent_cloud_24_filled", Icons::codePoint(Icons::ic_fluent_cloud_24_filled), fluent},
    GlyphRow{"ic_fluent_cloud_sync_24_filled", Icons::codePoint(Icons::ic_fluent_cloud_sync_24_filled), fluent},
    GlyphRow{"ic_fluent_delete_24_filled", Icons::codePoint(Icons::ic_fluent_delete_24_filled), fluent},
    GlyphRow{"ic_fluent_dust_24_filled", Icons::codePoint(Icons::ic_fluent_dust_24_filled), fluent},
    GlyphRow{"ic_fluent_earth_24_filled", Icons::codePoint(Icons::ic_fluent_earth_24_filled), fluent},
    GlyphRow{"ic_fluent_filter_24_filled", Icons::codePoint(Icons::ic_fluent_filter_24_filled), fluent},
    GlyphRow{"ic_fluent_heart_24_filled", Icons::codePoint(Icons::ic_fluent_heart_24_filled), fluent},
    GlyphRow{"ic_fluent_home_24_filled", Icons::codePoint(Icons::ic_fluent_home_24_filled), fluent},
    GlyphRow{"ic_fluent_info_24_filled", Icons::codePoint(Icons::ic_fluent_info_24_filled), fluent},
    GlyphRow{"ic_fluent_mail_24_filled", Icons::codePoint(Icons::ic_fluent_mail_24_filled), fluent},
    GlyphRow{"ic_fluent_mention_24_filled", Icons::codePoint(Icons::ic_fluent_mention_24_filled), fluent},
    GlyphRow{"ic_fluent_news_24_filled", Icons::codePoint(Icons::ic_fluent_news_24_filled), fluent},
    GlyphRow{"ic_fluent_paint_brush_24_filled", Icons::codePoint(Icons::ic_fluent_paint_brush_24_filled), fluent},
    GlyphRow{"ic_fluent_pause_48_filled", Icons::codePoint(Icons::ic_fluent_pause_48_filled), fluent},
    GlyphRow{"ic_fluent_play_48_filled", Icons::codePoint(Icons::ic_fluent_play_48_filled), fluent},
    GlyphRow{"ic_fluent_question_circle_24_filled", Icons::codePoint(Icons::ic_fluent_question_circle_24_filled), fluent},
    GlyphRow{"ic_fluent_rectangle_landscape_24_filled", Icons::codePoint(Icons::ic_fluent_rectangle_landscape_24_filled), fluent},
    // The font has no plain portrait rectangle: the phone stands in for it.
    GlyphRow{"ic_fluent_rectangle_portrait_24_filled", Icons::codePoint(Icons::ic_fluent_phone_24_filled), fluent},
    GlyphRow{"ic_fluent_search_24_filled", Icons::codePoint(Icons::ic_fluent_search_24_filled), fluent},
    GlyphRow{"ic_fluent_settings_24_filled", Icons::codePoint(Icons::ic_fluent_settings_24_filled), fluent},
    GlyphRow{"ic_fluent_share_ios_24_filled", Icons::codePoint(Icons::ic_fluent_share_ios_24_filled), fluent},
    GlyphRow{"ic_fluent_speaker_0_20_filled", Icons::codePoint(Icons::ic_fluent_speaker_0_20_filled), fluent},
    GlyphRow{"ic_fluent_speaker_1_20_filled", Icons::codePoint(Icons::ic_fluent_speaker_1_20_filled), fluent},
    GlyphRow{"ic_fluent_speaker_2_20_filled", Icons::codePoint(Icons::ic_fluent_speaker_2_20_filled), fluent},
    GlyphRow{"ic_fluent_speaker_2_24_filled", Icons::codePoint(Icons::ic_fluent_speaker_2_24_filled), fluent},
    GlyphRow{"ic_fluent_speaker_mute_20_filled", Icons::codePoint(Icons::ic_fluent_speaker_mute_20_filled), fluent},
    GlyphRow{"ic_fluent_star_24_filled", Icons::codePoint(Icons::ic_fluent_star_24_filled), fluent},
    GlyphRow{"ic_fluent_top_speed_20_filled", Icons::codePoint(Icons::ic_fluent_top_speed_20_filled), fluent},
    GlyphRow{"ic_fluent_tv_24_filled", Icons::codePoint(Icons::ic_fluent_tv_24_filled), fluent},
    GlyphRow{"ic_fluent_video_clip_24_filled", Icons::codePoint(Icons::ic_fluent_video_clip_24_filled), fluent},
    // clang-format on
};

// A picture's name and its resource path in the ":/" form that Qt's file classes read; entry turns
// it into a URL for QML.
struct PictureRow
{
    std::string_view name;
    std::string_view path;
};

// Pictures drawn for this app, among its resources.
constexpr std::array pictureRows = {
    PictureRow{"common/background", ":/assets/common/background.svg"},
    PictureRow{"mask/gradient_bg", ":/assets/mask/gradient_bg.svg"},
    PictureRow{"AppIcon", ":/assets/AppIcon.svg"},
    PictureRow{"logo_emby", ":/assets/logo_emby.svg"},
    PictureRow{"logo_jellyfin", ":/assets/logo_jellyfin.svg"},
    PictureRow{"logo_mpv", ":/assets/logo_mpv.svg"},
    PictureRow{"logo_vlc", ":/assets/logo_vlc.svg"},
    PictureRow{"logo_iina", ":/assets/logo_iina.svg"},
    PictureRow{"logo_imdb", ":/assets/logo_imdb.svg"},
    PictureRow{"logo_tmdb", ":/assets/logo_tmdb.svg"},
    PictureRow{"logo_tracktv", ":/assets/logo_tracktv.svg"},
    PictureRow{"logo_rt", ":/assets/logo_rt.svg"},
    PictureRow{"logo_metascore", ":/assets/logo_metascore.svg"},
};

} // namespace

SymbolTable::SymbolTable(QObject* parent)
    : QObject(parent)
{
    // The result is dropped, so this call is made for its effect alone, before the table adds a
    // font of its own.
    FontManager::shared();
    const int id = FontManager::addApplicationFont(QString::fromLatin1(iconFontPath));
    // The family name is read from the loaded font rather than written down here, so it is right
    // whatever the file calls itself. If loading fails the list is empty, glyphFamily_ stays empty
    // and lookups go on working, but Material glyphs then come without a family to draw them with.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        ORV_LOG(QStringLiteral("SymbolTable()"), QStringLiteral("Cannot load the icon font"));
    else
        glyphFamily_ = families.first();
}

SymbolTable& SymbolTable::shared()
{
    // Built on the first call, which is when the font is registered, so that call must come after
    // the GUI application exists. It has no parent that could delete it.
    static SymbolTable instance(nullptr);
    return instance;
}

// Searches the glyphs first and then the pictures, row by row, so the rows need no order. If a
// name stood in both tables the glyph would win, and within a table the first row would. The match
// is exact, with case counting: "Play" does not find "play".
std::optional<SymbolTable::Entry> SymbolTable::find(const QString& name)
{
    // `wanted` only points into this buffer, so the buffer has to stay alive for the whole search;
    // a view of a temporary would dangle.
    const QByteArray key = name.toUtf8();
    const std::string_view wanted(key.constData(), size_t(key.size()));
    for (const GlyphRow& row : glyphRows) {
        // The family is filled in just for fluent glyphs. It stays empty for Material ones because
        // this static method cannot see glyphFamily_; entry puts it in. The glyph is converted
        // from UTF-32, where a code point above 0xFFFF becomes two QChars, so its text length need
        // not be 1.
        if (row.name == wanted)
            return Entry{QString::fromUcs4(&row.glyph, 1),
                         {},
                         row.font == fluent ? QString::fromLatin1(FontManager::iconFontName) : QString()};
    }
    for (const PictureRow& row : pictureRows) {
        // The family is left out and so is empty. The length is passed along because a string_view
        // does not promise a closing zero.
        if (row.name == wanted)
            return Entry{{}, QString::fromLatin1(row.path.data(), qsizetype(row.path.size()))};
    }
    return std::nullopt;
}

// Lists the names in table order, glyphs before pictures, without sorting them.
QStringList SymbolTable::names() const
{
    QStringList list;
    for (const GlyphRow& row : glyphRows)
        list.append(QString::fromLatin1(row.name.data(), qsizetype(row.name.size())));
    for (const PictureRow& row : pictureRows)
        list.append(QString::fromLatin1(row.name.data(), qsizetype(row.name.size())));
    return list;
}

// For "play.fill" the map holds the glyph U+E037, the Material family and an empty URL. For
// "logo_emby" the glyph is empty and the picture is set, yet the family is still glyphFamily_, so
// a caller has to tell the two kinds apart by the glyph or the picture, not by the family.
QVariantMap SymbolTable::entry(const QString& name)
{
    const std::optional<Entry> found = find(name);
    if (!found) {
        reportUnknown(name);
        return {};
    }
    QVariantMap map{{QStringLiteral("glyph"), found->glyph},
                    {QStringLiteral("family"), found->family.isEmpty() ? glyphFamily_ : found->family}};
    // The stored path already begins with ":/", so putting "qrc" in front makes a full URL:
    // ":/assets/logo_emby.svg" becomes "qrc:/assets/logo_emby.svg". An empty path must not get the
    // prefix, or a glyph would seem to have a picture.
    map.insert(QStringLiteral("picture"),
               found->picture.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + found->picture));
    return map;
}

QUrl SymbolTable::pictureUrl(const QString& name)
{
    // A glyph's name gives an empty URL without a log line. An unknown name gives one too, since a
    // missing key reads as an invalid variant, but entry has then reported it.
    return entry(name).value(QStringLiteral("picture")).toUrl();
}

void SymbolTable::reportUnknown(const QString& name)
{
    // An empty name is a symbol not chosen yet, not a mistake.
    if (name.isEmpty() || reported_.contains(name))
        return;
    // Bindings may ask for the same name again and again, so it is remembered to keep the log to
    // one line for each. The set grows by one for every distinct unknown name and is not cleared
    // here.
    reported_.insert(name);
    ORV_LOG(QStringLiteral("entry(_:)"), QStringLiteral("Unknown symbol: ") + name);
}

} // namespace orvane

#include "moc_SymbolTable.cpp"
