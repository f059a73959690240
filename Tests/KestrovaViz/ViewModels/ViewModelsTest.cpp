/*
 * Checks what makes view models equal and which objects they keep alive. Accounts compare by their
 * record, while connections and facets compare by the accounts at their ends or corners, whatever
 * the order. Those ends are held weakly, so a test must keep the accounts in variables for as long
 * as it wants them to be found. Several cases release one on purpose, by closing a scope or ending
 * a statement.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/ViewModels/FacetViewModel.h"
#include "KestrovaViz/ViewModels/VizCategoryViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountConnectionViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"
#include "Platform/Scene/Node.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::FacetViewModel;
using viz::IndexPath;
using viz::VizUserAccountConnectionViewModel;
using viz::VizUserAccountViewModel;
using viztest::account;

namespace {

// All accounts made here share one path and one category, so the id and the name are all that can
// tell them apart.
std::shared_ptr<VizUserAccountViewModel> placed(const std::string& id, std::optional<std::string> name = std::nullopt) {
    return VizUserAccountViewModel::create(account(id, "Shopping", name), IndexPath::make(0, 0));
}

// The facet does not own its corners, so the caller must hold them. A null argument leaves that
// corner absent.
std::shared_ptr<FacetViewModel> facet(const std::shared_ptr<VizUserAccountViewModel>& a,
                                      const std::shared_ptr<VizUserAccountViewModel>& b,
                                      const std::shared_ptr<VizUserAccountViewModel>& c) {
    auto result = FacetViewModel::create();
    result->accountA = a;
    result->accountB = b;
    result->accountC = c;
    return result;
}

}  // namespace

TEST(VizUserAccountViewModel, TakesItsValuesFromTheRecord) {
    viz::VizUserAccount record("1", std::nullopt, viztest::breachedState(), {}, viztest::category("Travel"), {},
                               std::nullopt, nullptr);
    // The row comes first and the section second; the group index is the section, so 2 here and
    // not 3.
    const auto model = VizUserAccountViewModel::create(record, IndexPath::make(3, 2));
    // The record has no name at all, and the model turns that into an empty string.
    EXPECT_EQ(model->name(), "");
    EXPECT_TRUE(model->hasBreach());
    EXPECT_EQ(model->domainCategory().rawValue(), "Travel");
    EXPECT_EQ(model->groupIndex(), 2);
    EXPECT_EQ(model->path().row, 3);
    EXPECT_EQ(model->position, (viz::Vector3{0, 0, 0}));
    EXPECT_FALSE(model->node());
    EXPECT_FALSE(model->labelNodes);
}

TEST(VizUserAccountViewModel, BareModelHasNoRecordAndADomainLens) {
    const auto bare =
        VizUserAccountViewModel::create("Group", viztest::category("Travel"), false, IndexPath::make(0, 1));
    EXPECT_FALSE(bare->account());
    EXPECT_FALSE(bare->hasBreach());
    // A bare category passed to `create` is wrapped in a lens of the domain kind.
    EXPECT_EQ(bare->domainCategory().kind(), viz::LensType::Kind::domain);
}

TEST(VizUserAccountViewModel, EqualWhenTheRecordsAreTheSameAccount) {
    // The same id with different names is equal, and the same name with different ids is not.
    EXPECT_EQ(*placed("1", "Alpha"), *placed("1", "Beta"));
    EXPECT_FALSE(*placed("1", "Alpha") == *placed("2", "Alpha"));
}

TEST(VizUserAccountConnectionViewModel, IsUndirectedAndNeedsBothEnds) {
    auto a = placed("a"), b = placed("b"), c = placed("c");
    auto ab = VizUserAccountConnectionViewModel::create();
    ab->accountA = a;
    ab->accountB = b;
    auto ba = VizUserAccountConnectionViewModel::create();
    ba->accountA = b;
    ba->accountB = a;
    auto ac = VizUserAccountConnectionViewModel::create();
    ac->accountA = a;
    ac->accountB = c;
    EXPECT_EQ(*ab, *ba);
    EXPECT_FALSE(*ab == *ac);

    auto halfGone = VizUserAccountConnectionViewModel::create();
    halfGone->accountA = a;
    {
        // Another object for the account "b", and the only owner of it. While it lives the
        // connection equals `ab`, since the ends are compared as accounts and not as pointers.
        auto temporary = placed("b");
        halfGone->accountB = temporary;
        EXPECT_EQ(*halfGone, *ab);
    }
    // With one end gone the connection is not even equal to itself. Code that searches for a
    // connection by equality cannot find such a one.
    EXPECT_FALSE(*halfGone == *halfGone);
}

TEST(FacetViewModel, EqualForTheSameCornersInAnyOrder) {
    // Held in variables for the whole test. Corners created inside a comparison last until that
    // comparison is done, which is long enough for it.
    auto a = placed("a"), b = placed("b"), c = placed("c"), d = placed("d");
    EXPECT_EQ(*facet(a, b, c), *facet(c, a, b));
    EXPECT_EQ(*facet(a, b, c), *facet(b, c, a));
    // Other objects for the same accounts.
    EXPECT_EQ(*facet(a, b, c), *facet(placed("c"), placed("b"), placed("a")));
    EXPECT_FALSE(*facet(a, b, c) == *facet(a, b, d));

    auto fresh = FacetViewModel::create();
    EXPECT_FALSE(fresh->accountA.lock());
    EXPECT_FALSE(fresh->node());
    // A corner that was never set counts like one that was released: the facet equals nothing,
    // itself included.
    auto missing = facet(a, b, nullptr);
    EXPECT_FALSE(*missing == *missing);
}

TEST(FacetViewModel, CornersReadAbsentOnceReleased) {
    auto a = placed("a"), b = placed("b");
    // The third account is a temporary that dies at the end of this statement, so its corner is
    // already absent on the next line, while `a` stays held by its variable.
    auto f = facet(a, b, placed("c"));
    EXPECT_FALSE(f->accountC.lock());
    EXPECT_TRUE(f->accountA.lock());
}

TEST(TouchableNodeObject, PlacedAccountsPointToTheirNodesWithoutOwningThem) {
    auto model = placed("a");
    // The node is set through the base class and read through the derived one, to show that both
    // see the same link.
    viz::TouchableNodeObject& object = *model;
    {
        // This variable is the marker's only owner, so the model's link must read null once the
        // scope closes.
        auto marker = scene::Node::create();
        object.setNode(marker);
        EXPECT_EQ(model->node(), marker);
    }
    EXPECT_FALSE(model->node());

    auto category = viz::VizCategoryViewModel::create("Shopping", 2);
    // Nothing else holds this node, so finding it on the next line shows that a category model
    // does own its node, unlike a placed account.
    category->setNode(scene::Node::create());
    EXPECT_TRUE(category->node());
    EXPECT_EQ(category->groupIndex(), 2);
    EXPECT_EQ(category->name(), "Shopping");
}

TEST(VizUserAccountViewModel, GivenNameAndLensStandBesideTheRecordsOwn) {
    const auto record = account("1", "Shopping", "Alpha");
    // Constructed directly and not through `create`, because this form takes a name and a lens as
    // well as the record.
    const auto own = std::make_shared<VizUserAccountViewModel>("Alpha", record.domainCategory(), false, record,
                                                               IndexPath::make(0, 0));
    EXPECT_EQ(own->name(), "Alpha");
    // The record's own lens is passed in, so the category must come through as the same one.
    EXPECT_EQ(own->domainCategory().category(), record.domainCategory().category());
    const auto given = std::make_shared<VizUserAccountViewModel>(
        "Beta", viz::LensType::domain(viztest::category("Travel")), false, record, IndexPath::make(0, 0));
    EXPECT_EQ(given->name(), "Beta");
    EXPECT_EQ(given->domainCategory().rawValue(), "Travel");
    // The given name and lens win in the model, while the record inside it keeps its own: "Beta"
    // outside, "Alpha" within.
    EXPECT_EQ(given->account()->name(), "Alpha");
}
