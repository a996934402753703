/*
 * Fills the site form, checks it and writes it back in stages. loadSiteData() copies the plain
 * fields at once and lets the password follow through a callback. saveSite() validates, stores a
 * pending password if there is one, and only then calls writeSite(), which updates the site and
 * its session together. passwordPending_ links the two halves: it stops a late stored password
 * from replacing typed text, and it tells the save whether the store needs writing. Callbacks hold
 * a QPointer, because the editor may be closed before they run.
 */
#include "pages/SiteEditState.h"

#include "core/platform/Log.h"
#include "core/storage/CredentialStore.h"
#include "model/ORVXEndpointModel.h"
#include "model/SiteManager.h"

#include <QUrl>

namespace orvane {

namespace {

QString siteEditHostOf(const QString& address)
{
    // The endpoint does the parsing and only its host is kept, in lower case, so a change of port,
    // scheme or letter case does not count as another server.
    ORVXEndpointModel endpoint;
    endpoint.url(address);
    return endpoint.host.toLower();
}

} // namespace

SiteEditState::SiteEditState(SiteManager& siteManager, CredentialStore& credentials,
                             std::shared_ptr<SiteModel> site, QObject* parent)
    : QObject(parent)
    , siteManager_(siteManager)
    , credentials_(credentials)
    , site_(std::move(site))
{}

void SiteEditState::setSiteName(const QString& name)
{
    if (name == siteName_)
        return;
    siteName_ = name;
    Q_EMIT siteNameChanged();
}

void SiteEditState::setServerUrl(const QString& url)
{
    if (url == serverUrl_)
        return;
    serverUrl_ = url;
    Q_EMIT serverUrlChanged();
}

void SiteEditState::setUsername(const QString& name)
{
    if (name == username_)
        return;
    username_ = name;
    Q_EMIT usernameChanged();
}

void SiteEditState::setPassword(const QString& password)
{
    if (password == password_)
        return;
    // Marked only after the equality check, so the field writing back the text it already shows
    // does not cause a password write.
    passwordPending_ = true;
    showPassword(password);
}

void SiteEditState::showPassword(const QString& password)
{
    if (password == password_)
        return;
    password_ = password;
    Q_EMIT passwordChanged();
}

QString SiteEditState::siteType() const
{
    return site_ ? site_->siteType.value_or(QString()) : QString();
}

void SiteEditState::setIsSaving(bool saving)
{
    if (saving == isSaving_)
        return;
    isSaving_ = saving;
    Q_EMIT isSavingChanged();
}

void SiteEditState::setErrorMessage(const QString& message)
{
    if (message == errorMessage_)
        return;
    errorMessage_ = message;
    Q_EMIT errorMessageChanged();
}

void SiteEditState::fail(const char* message)
{
    setErrorMessage(QString::fromUtf8(message));
}

void SiteEditState::loadSiteData()
{
    if (!site_)
        return;
    setSiteName(site_->name);
    setServerUrl(site_->serverUrl);
    setUsername(site_->username);

    // A password an older version left in the session text counts when the store has none.
    const std::optional<ORVXSiteModel> session = site_->session();
    const std::optional<QString> legacy =
        session && session->user ? session->user->password : std::optional<QString>();
    QPointer<SiteEditState> self(this);
    credentials_.getAsync(site_->id, [self, legacy](std::optional<QString> stored) {
        // What the viewer typed meanwhile wins over what arrives late.
        if (!self || self->passwordPending_)
            return;
        if (stored) {
            // showPassword() rather than setPassword(): this text is already in the store and must
            // not be marked for writing.
            self->showPassword(*stored);
        } else if (legacy && !legacy->isEmpty()) {
            self->showPassword(*legacy);
            self->passwordPending_ = true;
        }
    });
}

QString SiteEditState::trimBlanks(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    // The bound is `begin`, so for text of blanks alone, where the first loop has reached the end,
    // nothing more is removed and the result is empty.
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<QString> SiteEditState::normalizedServerAddress(const QString& text)
{
    const QString address = text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text;
    const QUrl parsed(address, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        return std::nullopt;
    ORVXEndpointModel endpoint;
    endpoint.url(address);
    return endpoint.url();
}

void SiteEditState::saveSite()
{
    if (!site_ || isSaving_)
        return;
    // Emptied first, so that the same failure twice in a row still signals a change each time.
    setErrorMessage({});
    if (trimBlanks(serverUrl_).isEmpty())
        return fail(emptyAddressMessage);
    const QString user = trimBlanks(username_);
    if (user.isEmpty())
        return fail(emptyUsernameMessage);
    // Stored before it is checked, a bad address became "http://:80" and the site was lost.
    const std::optional<QString> address = normalizedServerAddress(trimBlanks(serverUrl_));
    if (!address)
        return fail(invalidAddressMessage);

    // Set before the password write, which finishes later; until it is cleared, another saveSite()
    // returns at the top.
    setIsSaving(true);
    const QString name = trimBlanks(siteName_);
    // With nothing pending the store is left alone, and the site is written within this call.
    if (!passwordPending_) {
        writeSite(name, *address, user);
        return;
    }
    // The password goes first: when the store refuses it, nothing else has changed yet.
    QPointer<SiteEditState> self(this);
    // The trimmed name, address and user are captured by value, so edits made during the password
    // write do not slip unchecked into the site.
    credentials_.putAsync(site_->id, password_, [self, name, address = *address, user](bool kept) {
        if (!self)
            return;
        if (!kept) {
            self->setIsSaving(false);
            self->fail(passwordNotKeptMessage);
            return;
        }
        self->passwordPending_ = false;
        self->writeSite(name, address, user);
    });
}

void SiteEditState::writeSite(const QString& name, const QString& address, const QString& user)
{
    SiteModel& site = *site_;
    // Has to be worked out before restore() below, while the site still holds the old address and
    // user name.
    const bool signInChanged =
        siteEditHostOf(site.serverUrl) != siteEditHostOf(address) || site.username != user;
    if (site.data && !site.session())
        ORV_LOG("saveSite()", QStringLiteral("警告: 无法解析站点数据，使用默认值"));

    // The raw type text is set aside here and put back after restore(), so the save leaves it as
    // it was.
    const std::optional<QString> kind = site.siteType;
    SiteBackupData entry = site.backupData();
    entry.remark = name;
    if (entry.endpoint)
        entry.endpoint->url(address);
    ORVXSiteUserModel entryUser = entry.user.value_or(ORVXSiteUserModel{});
    entryUser.username = user;
    // Cleared here and again in the session user, so neither text written back carries a password.
    entryUser.password.reset();
    entry.user = entryUser;
    // Keeps what the sign-in stored besides the address and user name; a session text that
    // did not decode is replaced by one with only those two.
    site.restore(entry);
    site.siteType = kind;

    ORVXSiteModel session = site.session().value_or(ORVXSiteModel{});
    ORVXSiteUserModel sessionUser = session.user.value_or(ORVXSiteUserModel{});
    sessionUser.username = user;
    sessionUser.password.reset();
    if (signInChanged) {
        // The old token belongs to another server or user: sent to the new address it would
        // leak, and kept for the new user it would show the old user's library.
        sessionUser.id.reset();
        sessionUser.accessToken.reset();
        session.accessToken.reset();
    }
    session.user = sessionUser;
    siteManager_.updateSite(site_, session);

    // Cleared before the signals, so their handlers find the save finished.
    setIsSaving(false);
    Q_EMIT saved(signInChanged);
    Q_EMIT dismissRequested();
}

} // namespace orvane

#include "moc_SiteEditState.cpp"
