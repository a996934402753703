#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane {

// The addresses the settings pages open and the notices the about page shows: the product's
// own, fixed when the program is built, and empty by default.
struct ProductLinks
{
    QString releaseNotes;
    QString website;
    QString repository;
    QString readme;
    QString privacy;
    QString review;
    QString filingRegister;
    QString feedbackMail;
    QString phone;
    QString rightsHolder;
    QString rightsYears;

    // The values this build was made with.
    static ProductLinks built();
};

// The product links for the pages, and the one way they open an address.
class ProductInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY linksChanged)
    Q_PROPERTY(QString website READ website NOTIFY linksChanged)
    Q_PROPERTY(QString repository READ repository NOTIFY linksChanged)
    Q_PROPERTY(QString readme READ readme NOTIFY linksChanged)
    Q_PROPERTY(QString privacy READ privacy NOTIFY linksChanged)
    Q_PROPERTY(QString review READ review NOTIFY linksChanged)
    Q_PROPERTY(QString filingRegister READ filingRegister NOTIFY linksChanged)
    Q_PROPERTY(QString feedbackMail READ feedbackMail NOTIFY linksChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY linksChanged)
    // "© years holder", or nothing when no holder is set.
    Q_PROPERTY(QString rightsNotice READ rightsNotice NOTIFY linksChanged)

public:
    static ProductInfo& shared();
    static ProductInfo* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit ProductInfo(ProductLinks links, QObject* parent = nullptr);

    const ProductLinks& links() const { return links_; }
    // For builds (and tests) that give the links at run time.
    void setLinks(ProductLinks links);

    QString releaseNotes() const { return links_.releaseNotes; }
    QString website() const { return links_.website; }
    QString repository() const { return links_.repository; }
    QString readme() const { return links_.readme; }
    QString privacy() const { return links_.privacy; }
    QString review() const { return links_.review; }
    QString filingRegister() const { return links_.filingRegister; }
    QString feedbackMail() const { return links_.feedbackMail; }
    QString phone() const { return links_.phone; }
    QString rightsNotice() const;

    // Hands the address to the desktop; an empty one (a link this build has no address for)
    // opens nothing and is logged.
    Q_INVOKABLE void open(const QString& address) const;
    // Whether open() would take the address anywhere: a link without one is not shown.
    Q_INVOKABLE bool opens(const QString& address) const;

Q_SIGNALS:
    void linksChanged();

private:
    ProductLinks links_;
};

} // namespace orvane
