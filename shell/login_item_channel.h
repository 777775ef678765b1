#pragma once

namespace qorvin {
class MessageChannels;
}

namespace qorvin::shell {

class LoginItem;

// Serves the "login_item" method channel from `item`: "loginItemIsEnabled" answers a boolean,
// "loginItemSetEnabled" with a map holding a boolean `setEnabledValue` changes the item, and
// anything else is not implemented. Arguments that are not such a map change nothing.
void installLoginItemChannel(MessageChannels &channels, const LoginItem &item);

} // namespace qorvin::shell
