#pragma once

#include <QString>

namespace orvane {

// The running build's version, build number and short source id, and the texts the settings
// pages make of them.
struct VersionFacts
{
    QString version;
    QString build;
    QString sourceId;

    // Read from ORVDeviceModule each time.
    static VersionFacts current();

    // The list page's last line: "Orvane 3.1(abc1234)".
    QString listLine() const;
    // The about page's two lines: "Version 3.1(7)" and the source id, through the string
    // table's text of the key "Version %1(%2)\n%3".
    QString aboutText() const;
    // The feedback mail's subject: "Version 3.1(7)abc1234".
    QString mailVersion() const;
};

// "mailto:", the address, "?subject=Feedback[", the version text, "]".
QString feedbackMailLink(const QString& address, const VersionFacts& facts);

} // namespace orvane
