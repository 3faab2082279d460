#include "shell/QDXFileTypes.h"

#include <QStringList>

QStringList FileType::ExtensionList() const {
    QStringList out;
    for (const QString& part : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        out.append(trimmed.startsWith(QLatin1Char('.')) ? trimmed.mid(1) : trimmed);
    }
    return out;
}

QString FileType::NameFilter() const {
    QStringList patterns;
    for (const QString& ext : ExtensionList()) patterns.append(QStringLiteral("*.") + ext);
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::Matches(const QString& fileName) const {
    for (const QString& ext : ExtensionList())
        if (fileName.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) return true;
    return false;
}

namespace QDXFileTypes {

namespace {

QList<FileType>& Registered() {
    static QList<FileType> types;
    return types;
}

QList<const FileType*> Named(const QString& typeNames) {
    QList<const FileType*> out;
    for (const QString& name : typeNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const FileType* type = Find(name.trimmed())) out.append(type);
    return out;
}

} // namespace

void Initialize() {
    // Name, extensions, Mac type, Mac creator; the order is the order of creation.
    Registered() = {
        {QStringLiteral("Questionnaire"), QStringLiteral(".qdx"), QStringLiteral("Qdr1"), QStringLiteral("QdX3")},
        {QStringLiteral("video/quicktime"), QStringLiteral(".moov;.mov;.qt;.wav;.aif;.aiff;.mp3;.aac"),
         QStringLiteral("MooV"), QStringLiteral("TVOD")},
        {QStringLiteral("image/pict"), QStringLiteral(".pict;.pic;.pct"), QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("image/jpeg"), QStringLiteral(".jfif;.jpe;.jpeg;.jpg"), QStringLiteral("JPEG"), QStringLiteral("prvw")},
        {QStringLiteral("image/tiff"), QStringLiteral(".jfx;.tif;.tiff"), QStringLiteral("TIFF"), QStringLiteral("prvw")},
        {QStringLiteral("image/gif"), QStringLiteral(".gif"), QStringLiteral("GIFf"), QStringLiteral("prvw")},
        {QStringLiteral("image/png"), QStringLiteral(".png"), QStringLiteral("PNGf"), QStringLiteral("prvw")},
        {QStringLiteral("image/any"), QStringLiteral(".jpg;.jpeg;.png;.bmp;.pct;.pict;.gif;.tiff;.tif"),
         QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("text/plain"),
         QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt"),
         QStringLiteral("TEXT"), QStringLiteral("????")},
    };
}

const QList<FileType>& All() {
    if (Registered().isEmpty()) Initialize();
    return Registered();
}

const FileType& TextPlain() { return *Find(QStringLiteral("text/plain")); }

const FileType* Find(const QString& name) {
    for (const FileType& type : All())
        if (type.Name == name) return &type;
    return nullptr;
}

QString DialogFilter(const QString& typeNames) {
    QStringList filters;
    for (const FileType* type : Named(typeNames)) filters.append(type->NameFilter());
    return filters.join(QStringLiteral(";;"));
}

bool Accepts(const QString& typeNames, const QString& fileName) {
    for (const FileType* type : Named(typeNames))
        if (type->Matches(fileName)) return true;
    return false;
}

} // namespace QDXFileTypes
