#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <random>

namespace orvane::demo {

// The words the generated library is made of: titles and names in several scripts, so that
// the interface shows how it copes with each of them.
class DemoNames
{
public:
    explicit DemoNames(std::mt19937& random);

    QString filmTitle();
    QString seriesTitle();
    QString episodeTitle();
    QString personName();
    QString role();
    QString overview();
    QStringList genres();
    QString officialRating();

    // A number in [0, bound): the same on every platform, unlike the standard distributions.
    int below(int bound);

private:
    const QString& pick(const QStringList& list);
    // A title from the list; one that was given before gets a sequel number.
    QString unique(const QString& title);

    std::mt19937& random_;
    QHash<QString, int> used_;
};

} // namespace orvane::demo
