#pragma once
// The messages that the screens amending a registered right (change, extension) share.

#include "common/core/ui/Message.h"

#include <QString>

namespace registration {

namespace rightcase {

/// The message of a former licence that is neither registered nor archived.
ui::Message rightMissingMessage();

/// The reminder after a file was read or a right opened: "请检查许可证【" + number + "】的使用费缴纳情况。".
ui::Message feeReminder(const QString& licence);

}  // namespace rightcase

}  // namespace registration
