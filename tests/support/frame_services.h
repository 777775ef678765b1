#pragma once

namespace qorvin::test {

// What the frame's file-management page finds registered in the application: the registry
// emptied, then the jobs and the SD cards.
void registerFrameServices();

} // namespace qorvin::test
