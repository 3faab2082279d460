#pragma once

#include <QString>

// One key a Keystroke Response item accepts on the page shown: the key a pressed
// key is compared with, the feedback of its row (carried, never shown), the
// results column the key is recorded under, and whether the key leaves the
// section.
class KeystrokeResponse {
public:
    KeystrokeResponse(const QString& key, const QString& feedback, const QString& columnTitle, bool autoContinue)
        : autoContinue(autoContinue), columnTitle(columnTitle), feedback(feedback), key(key) {}

    bool autoContinue;
    QString columnTitle;
    QString feedback;
    QString key;
};
