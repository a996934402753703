/*
 * Turns the reason a play did not start into a sentence for the viewer, from an engine's text or
 * from a failed request. Engine texts are looked up in a fixed table, and one that is not there is
 * only tidied, not translated. Request failures are chosen by kind. The sentences are marked for
 * translation where they stand and translated at each call, so they follow the translators
 * installed at that moment.
 */
#include "player/PlaybackFailureText.h"

#include "engine/PlaybackStartWatch.h"
#include "model/IApiCompat.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace orvane {

namespace {

// Must equal the context written out in every QT_TRANSLATE_NOOP: the lookup goes by context and
// text, and with another name here the sentences would stay in English.
constexpr const char* failureTextContext = "PlaybackFailureText";

QString translatedFailure(const char* text)
{
    return QCoreApplication::translate(failureTextContext, text);
}

// The texts libmpv and libvlc end a failed open with, and what the viewer reads instead.
constexpr std::array<std::pair<const char*, const char*>, 9> engineFailureSentences{{
    {"loading failed", QT_TRANSLATE_NOOP("PlaybackFailureText", "The video could not be loaded.")},
    {"unrecognized file format",
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The video's format is not one the player can read.")},
    {PlaybackStartWatch::endedBeforePlayingText,
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The video holds no sound or picture the player can play.")},
    {"initializing audio output failed",
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The sound output could not be started.")},
    {"initializing video output failed",
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The picture output could not be started.")},
    {PlaybackStartWatch::nothingPlayedInTimeText,
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The stream showed no picture and played no sound in time.")},
    {"nothing to play", QT_TRANSLATE_NOOP("PlaybackFailureText", "There is nothing to play.")},
    {"the media could not be played",
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The video could not be played.")},
    {"not a network stream URL",
     QT_TRANSLATE_NOOP("PlaybackFailureText", "The video's address is not a network stream.")},
}};

} // namespace

QString PlaybackFailureText::forEngine(const QString& engineText)
{
    const QString text = engineText.trimmed();
    for (const auto& [engine, sentence] : engineFailureSentences) {
        // The whole trimmed text has to match, case aside: "Loading failed" is found, "loading
        // failed: timeout" is not and goes on to the fallback.
        if (text.compare(QLatin1String(engine), Qt::CaseInsensitive) == 0)
            return translatedFailure(sentence);
    }
    // Blank text stays empty, which also keeps at(0) below within the string.
    if (text.isEmpty())
        return text;
    // For example, "no such file" becomes "No such file.", while a text that already ends in a
    // stop, "!" or "?" gets no second mark.
    QString sentence = text.at(0).toUpper() + text.mid(1);
    if (!sentence.endsWith(QLatin1Char('.')) && !sentence.endsWith(QLatin1Char('!')) &&
        !sentence.endsWith(QLatin1Char('?')))
        sentence += QLatin1Char('.');
    return sentence;
}

QString PlaybackFailureText::forRequest(const RequestFailure& failure, bool answered)
{
    // Once an answer came, `failure` is not looked at.
    if (answered)
        return translatedFailure(
            QT_TRANSLATE_NOOP("PlaybackFailureText", "The server offers no stream the player can open."));
    switch (failure.kind) {
    case RequestFailure::Kind::refused:
        return translatedFailure(
            QT_TRANSLATE_NOOP("PlaybackFailureText", "The server refused the connection."));
    case RequestFailure::Kind::timedOut:
        return translatedFailure(
            QT_TRANSLATE_NOOP("PlaybackFailureText", "The server did not answer in time."));
    case RequestFailure::Kind::serverError:
        // The status goes in after translation, so the lookup text stays the same for every code;
        // 503 ends as "(HTTP 503).".
        return translatedFailure(
                   QT_TRANSLATE_NOOP("PlaybackFailureText", "The server answered with an error (HTTP %1)."))
            .arg(failure.status);
    case RequestFailure::Kind::unreadable:
        return translatedFailure(
            QT_TRANSLATE_NOOP("PlaybackFailureText", "The server's answer could not be read."));
    // Leaves the switch for the general sentence below, which also serves any kind without a case.
    case RequestFailure::Kind::noAnswer:
        break;
    }
    return translatedFailure(QT_TRANSLATE_NOOP("PlaybackFailureText", "The server could not be reached."));
}

} // namespace orvane
