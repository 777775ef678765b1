#include "filemanagement/sd_cards_cubit.h"
#include "platform/linux/lsblk_sd_cards.h"

#include "support/card_fixtures.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {
namespace {

using namespace std::chrono_literals;
using CardsState = std::optional<SdCardList>;

class SdCardsCubitTest : public ::testing::Test {
protected:
    static constexpr auto kPeriod = 40ms;

    std::unique_ptr<SdCardsCubit> makeCubit(std::chrono::milliseconds connectDelay = 0ms,
                                            int passes = 5) {
        auto cubit = std::make_unique<SdCardsCubit>(
            SdCardPollOptions{std::make_shared<LsblkSdCards>(), kPeriod, passes}, connectDelay);
        QObject::connect(cubit.get(), &StateHolderBase::changed, cubit.get(),
                         [this, c = cubit.get()] { published.push_back(c->state()); });
        return cubit;
    }

    int listings() const {
        int count = 0;
        for (const QString &call : lsblk.calls())
            count += call.contains(QStringLiteral(" -- ")) ? 0 : 1;
        return count;
    }

    // Waits until `count` listings ran (each pass starts a process, slow on a busy machine),
    // then a while longer so that a surplus pass would show.
    void settle(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return listings() >= count; }, 10000));
        QTest::qWait(int((kPeriod * 6).count()));
    }
    // Waits long enough for polls that should not run to have had their chance.
    static void idle() { QTest::qWait(int((kPeriod * 12).count())); }

    test::ToolsOnPath tools;
    test::FakeLsblk lsblk{tools};
    QTemporaryDir media;
    std::vector<CardsState> published;
};

TEST_F(SdCardsCubitTest, NoCardGivesAbsentThenAnEmptyListFromFivePasses) {
    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    auto cubit = makeCubit();
    EXPECT_EQ(cubit->state(), CardsState());

    cubit->checkConnectedSdCards();
    EXPECT_EQ(listings(), 0); // the first pass comes one period later
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit->state().has_value(); }, 10000));
    EXPECT_EQ(cubit->state(), CardsState(SdCardList{}));
    settle(5);
    EXPECT_EQ(listings(), 5);
    EXPECT_EQ(published, (std::vector<CardsState>{std::nullopt, SdCardList{}}));
}

TEST_F(SdCardsCubitTest, PassesFollowTheCardAsItComesAndGoes) {
    const QString mount = media.path() + QStringLiteral("/MY CARD");
    test::writeFile(mount + QStringLiteral("/a.lmr"), QByteArray(1000, 'a'));
    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    // Enough passes that some are still to come after the first answer, however slowly a busy
    // machine starts the listing processes.
    auto cubit = makeCubit(0ms, 250);
    cubit->checkConnectedSdCards();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit->state().has_value(); }, 10000));

    lsblk.setOutput(test::lsblkCardsJson(mount, {}, {}));
    const SdCardList one{{"0E23-1A2B", "31.9 GB", "MY CARD", mount, 1000}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit->state() == CardsState(one); }, 10000));

    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cubit->state() == CardsState(SdCardList{}); }, 10000));
}

TEST_F(SdCardsCubitTest, AFailingToolLeavesTheStateAbsent) {
    lsblk.setOutput("{}", 1);
    auto cubit = makeCubit();
    cubit->checkConnectedSdCards();
    settle(5);
    EXPECT_EQ(listings(), 5);
    EXPECT_EQ(cubit->state(), CardsState());
}

TEST_F(SdCardsCubitTest, TriggersCloseTogetherRunTheirPollsSideBySide) {
    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    auto cubit = makeCubit();
    cubit->checkConnectedSdCards();
    QTest::qWait(int(kPeriod.count() * 2));
    cubit->checkConnectedSdCards();
    settle(10);
    EXPECT_EQ(listings(), 10);
}

TEST_F(SdCardsCubitTest, OnCardConnectWaitsBeforeItLooks) {
    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    // The delay is far longer than the look before it ends, so a busy machine that oversleeps
    // the look does not see the listing start.
    auto cubit = makeCubit(3000ms);
    cubit->onCardConnect();
    QTest::qWait(150);
    EXPECT_EQ(listings(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cubit->state().has_value(); }, 10000));
}

TEST_F(SdCardsCubitTest, APollOutlivingItsHolderPublishesNothing) {
    lsblk.setOutput(test::lsblkCardsJson({}, {}, {}));
    auto cubit = makeCubit(20ms);
    cubit->checkConnectedSdCards();
    cubit->onCardConnect();
    cubit.reset();
    idle();
    EXPECT_EQ(listings(), 0);
    EXPECT_EQ(published, (std::vector<CardsState>{std::nullopt}));
}

} // namespace
} // namespace qorvin
