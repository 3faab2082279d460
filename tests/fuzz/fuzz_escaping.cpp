// Stored-text escaping: the stored form holds no tab, quotation mark, CR or LF;
// decoding gives the text back with line ends as CR and references resolved; and
// references written for characters below 10000 read back as those characters.
#include "FuzzSupport.h"

#include "document/HTMLUtils.h"
#include "document/MediaUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Init();
    const QString input = fuzzsupport::Text(data, size);

    const QString stored = MediaUtils::EncodeString(input);
    for (QChar c : stored)
        fuzzsupport::Check(c != QChar(9) && c != QChar(34) && c != QChar(13) && c != QChar(10), "stored text is one line");
    QString lineEnds = input;
    lineEnds.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    lineEnds.replace(QChar(10), QChar(13));
    fuzzsupport::Check(MediaUtils::DecodeString(stored) == HTMLUtils::html_to_unicode(lineEnds), "decode undoes encode");

    (void)MediaUtils::DecodeString(input);
    const QString references = HTMLUtils::unicode_to_html(input);
    bool small = true;
    for (char32_t c : input.toUcs4()) small = small && c < 10000;
    if (small) fuzzsupport::Check(HTMLUtils::html_to_unicode(references) == input, "references read back");
    fuzzsupport::ForgetMessages();
    return 0;
}
