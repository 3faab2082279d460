#include "support/TestSupport.h"

namespace testsupport {

void SeamEnvironment::SetUp() {}
void SeamEnvironment::TearDown() {}

QString FixturePath(const QString& relative) {
#ifdef QUANDRIX_TEST_DATA
    return QStringLiteral(QUANDRIX_TEST_DATA "/") + relative;
#else
    return relative;
#endif
}

} // namespace testsupport
