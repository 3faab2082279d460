#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace framework {

// What the program asks of the desktop: open an address, open a file with the
// program that handles it, beep, quit. Quit ends the program without asking
// anything more: the application object calls it once the editors have agreed.
class SystemSeam {
public:
    virtual ~SystemSeam();

    // Opens the address in the user's web browser (or the program that handles
    // it); false when no such program could be started.
    virtual bool ShowURL(const QString& url) = 0;
    // Opens the file at path with its program; false when that could not be done.
    virtual bool LaunchFile(const QString& path) = 0;
    virtual void Beep() = 0;
    virtual void Quit() = 0;

    // The installed seam; a RealSystem until another is installed.
    static SystemSeam& Get();
    // Replaces the installed seam; nullptr installs a RealSystem.
    static void Install(std::unique_ptr<SystemSeam> seam);
};

class RealSystem : public SystemSeam {
public:
    bool ShowURL(const QString& url) override;
    bool LaunchFile(const QString& path) override;
    void Beep() override;
    void Quit() override;
};

} // namespace framework
