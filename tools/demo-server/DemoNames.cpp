/*
 * Makes up the words of the generated library by picking from fixed lists with a random generator
 * that the caller owns. Every choice goes through below(), which pick() uses to take a list entry.
 * The order of calls, the number of draws a method makes and the order and length of the lists
 * therefore all decide what later calls return for a given seed. Film and series titles also pass
 * through unique() and share its counts; the other texts may repeat.
 */
#include "DemoNames.h"

namespace orvane::demo {

namespace {

// English titles are two halves; the other languages have whole titles.
const QStringList englishStarts = {
    "The Silent", "The Last", "Northern", "Midnight", "Broken",  "Golden", "Hidden",   "Distant",
    "Wild",       "Paper",    "Iron",     "The Long", "Crimson", "Quiet",  "The Lost", "Electric",
};
const QStringList englishEnds = {
    "Harbour", "Signal", "Orchard", "Lighthouse", "Frontier", "Garden",   "Archive", "Circus",
    "Railway", "Winter", "Tide",    "Kingdom",    "Lanterns", "Meridian", "Atlas",   "Echo",
};
const QStringList otherTitles = {
    // French, German, Spanish, Italian
    "La Maison du Phare",
    "Le Dernier Été",
    "Les Enfants du Fleuve",
    "Die Stille Stadt",
    "Nachtzug nach Süden",
    "Der Gläserne Wald",
    "El Jardín de Invierno",
    "La Ciudad Dormida",
    "Il Ponte dei Sospiri",
    "Ritorno a Capri",
    // Russian, Greek, Polish, Turkish
    "Тихий берег",
    "Северный ветер",
    "Последний поезд",
    "Το Καλοκαίρι",
    "Η Θάλασσα του Νότου",
    "Zimowy Ogród",
    "Gece Yolcusu",
    // Japanese, Chinese, Korean
    "夏の終わり",
    "星を追う子ども",
    "東京の灯り",
    "海上花",
    "月光下的城市",
    "山河故人",
    "서울의 밤",
    "봄날의 기억",
    // Arabic, Hebrew, Hindi, Thai
    "ليالي القاهرة",
    "بحر الرمال",
    "אור ראשון",
    "सपनों का शहर",
    "बारिश की रात",
    "เมืองแห่งแสง",
};
const QStringList seriesStarts = {
    "Station", "Harbour",  "The Valley", "Signal",    "North", "Archive",
    "Orbit",   "Crossing", "Copper",     "Riverside", "Night", "Glass",
};
const QStringList seriesEnds = {
    "Seven",  "Lights", "House",  "Files",    "Line",       "Road",
    "Nights", "Point",  "Street", "Hospital", "Detectives", "Academy",
};
const QStringList otherSeries = {
    "Les Voisins",  "Das Haus am See", "Los Años Dorados", "Город под водой",   "Οι Φύλακες",
    "深夜食堂の灯", "长安的月亮",      "우리들의 여름",    "حكايات المدينة",    "परिवार",
    "La Brigade",   "Die Anstalt",     "El Faro",          "Морской патруль",   "Το Νησί",
    "港町の探偵",   "北京女子图鉴",    "응답하라 1994",    "أيام الزمن الجميل", "Kraina Lodu",
    "Yalı Çapkını", "Il Commissario",
};
const QStringList episodeWords = {
    "Arrival",    "The Crossing", "Low Tide",    "Switchback",  "Old Friends", "The Letter", "Blackout",
    "First Snow", "Undertow",     "The Bridge",  "Homecoming",  "Static",      "Departures", "The Storm",
    "Northbound", "Reunion",      "Night Shift", "The Visitor", "Aftermath",   "Open Water",
};
const QStringList givenNames = {
    "Mara",   "Tomas", "Ines",  "Nora",  "Arne",  "Lucía", "Jonas", "Amélie",
    "Rafael", "Elif",  "Oskar", "Priya", "Kenji", "Sofia", "Mateo", "Anouk",
};
const QStringList familyNames = {
    "Ellison", "Reyes",    "Vogt",   "Lindqvist", "Holm",     "Moreau", "Brandt",   "Okafor",
    "Novak",   "Castillo", "Yıldız", "Rossi",     "Nakamura", "Haddad", "Kowalski", "Silva",
};
const QStringList otherNames = {
    "Иван Петров", "Анна Смирнова", "Γιώργος Παπαδόπουλος", "田中 美咲", "山本 健太", "王 芳",    "李 伟",
    "김 민준",     "박 서연",       "محمد الأحمد",          "ليلى حسن",  "राहुल शर्मा", "אורי לוי",
};
const QStringList roles = {
    "Ada Brandt", "The Station Master", "Captain Holm", "Elin",         "Dr. Reyes", "The Stranger",
    "Young Nora", "Inspector Vogt",     "Mother",       "The Ferryman", "Lena",      "Oskar",
};
const QStringList professions = {
    "A signal engineer",   "A lighthouse keeper",   "A retired detective", "A young cartographer",
    "A night-shift nurse", "A travelling musician", "A ferry captain",     "A schoolteacher",
};
const QStringList places = {
    "on a remote railway",     "in a harbour town",         "in a city that never sleeps", "on a frozen lake",
    "in a village by the sea", "at the edge of the desert", "in an old observatory",
};
const QStringList events = {
    "finds that the timetable predicts the future.",   "must keep a promise made twenty years ago.",
    "discovers a map of a place that does not exist.", "hears a radio station nobody else can.",
    "is asked to find a passenger who never boarded.", "inherits a house full of clocks.",
};
const QStringList genreNames = {
    "Drama",       "Comedy",    "Mystery", "Thriller", "Science Fiction", "Adventure", "Romance",
    "Documentary", "Animation", "Crime",   "Family",   "Fantasy",         "History",   "Music",
};
const QStringList ratings = {"G", "PG", "PG-13", "R", "TV-14", "TV-MA", "12", "16"};

} // namespace

// Keeps a reference to the generator, not a copy: it must outlive this object, and numbers drawn
// from it elsewhere shift the choices made here.
DemoNames::DemoNames(std::mt19937& random)
    : random_(random)
{}

// Takes the remainder of one raw generator value: 47 with a bound of 16 gives 15. A bound of zero
// or less gives 0 and draws nothing. That test comes before the cast, which would turn a negative
// bound into a huge unsigned one.
int DemoNames::below(int bound)
{
    return bound <= 0 ? 0 : int(random_() % quint32(bound));
}

// The result refers into the list, so the list has to live on, as those above do. It must not be
// empty: below(0) gives 0, and at() has no such entry then.
const QString& DemoNames::pick(const QStringList& list)
{
    return list.at(below(int(list.size())));
}

// Counts how often the bare title was asked for: "Paper Tide" comes out as "Paper Tide", then
// "Paper Tide 2", then "Paper Tide 3".
QString DemoNames::unique(const QString& title)
{
    const int seen = used_.value(title, 0);
    used_.insert(title, seen + 1);
    return seen == 0 ? title : title + QStringLiteral(" ") + QString::number(seen + 1);
}

QString DemoNames::filmTitle()
{
    // About one film in three gets a whole title. The others combine 16 starts with 16 ends, 256
    // pairs, so a large library relies on the numbers from unique().
    if (below(3) == 0)
        return unique(pick(otherTitles));
    return unique(pick(englishStarts) + QLatin1Char(' ') + pick(englishEnds));
}

QString DemoNames::seriesTitle()
{
    if (below(4) == 0)
        return unique(pick(otherSeries));
    return unique(pick(seriesStarts) + QLatin1Char(' ') + pick(seriesEnds));
}

// Twenty titles serve all the series and none is made unique, so one may come up again even within
// a season.
QString DemoNames::episodeTitle()
{
    return pick(episodeWords);
}

QString DemoNames::personName()
{
    if (below(4) == 0)
        return pick(otherNames);
    return pick(givenNames) + QLatin1Char(' ') + pick(familyNames);
}

QString DemoNames::role()
{
    return pick(roles);
}

// The lists join into one sentence: a subject, a place, then a verb phrase with the full stop, as
// in "A ferry captain on a frozen lake inherits a house full of clocks." New entries must keep
// that shape.
QString DemoNames::overview()
{
    return pick(professions) + QLatin1Char(' ') + pick(places) + QLatin1Char(' ') + pick(events);
}

QStringList DemoNames::genres()
{
    QStringList chosen;
    const int count = 1 + below(3);
    // A repeated genre is dropped and drawn again: for a count of 2, Drama, Drama, Crime gives
    // Drama and Crime after three draws. The loop can end because the list holds more different
    // genres than the highest count, 3.
    while (chosen.size() < count) {
        const QString& genre = pick(genreNames);
        if (!chosen.contains(genre))
            chosen.append(genre);
    }
    return chosen;
}

QString DemoNames::officialRating()
{
    return pick(ratings);
}

} // namespace orvane::demo
