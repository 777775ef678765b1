#include "core/state_holder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(StateHolder, PublishesOnlyChangesOnceAnythingWasPublished) {
    StateHolder<int> holder(0);
    QSignalSpy spy(&holder, &StateHolderBase::changed);

    // The first value is published even when it equals the initial one.
    holder.emit(0);
    holder.emit(0);
    holder.emit(1);
    holder.emit(1);
    holder.emit(0);

    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(holder.state(), 0);
}

TEST(StateHolder, PublishesNothingAfterClose) {
    StateHolder<QString> holder(QStringLiteral("a"));
    QSignalSpy spy(&holder, &StateHolderBase::changed);
    holder.close();
    holder.emit(QStringLiteral("b"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(holder.state(), QStringLiteral("a"));
}

} // namespace
} // namespace qorvin
