/*
 * Shows a row of category icons in a collection view and reports the chosen category to a
 * delegate. loadContents turns the account's category names into indexes into the model's fixed
 * categoryArray, and the collection view callbacks then build and highlight cells from them. Two
 * kinds of number are in play: a position in the row, and the index into categoryArray that
 * categoryCellIndex holds for that position. Image names are the category name plus a suffix for
 * the breach and highlight state.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountCategoryCell.h"

#include <algorithm>
#include <cctype>

#include "Kestrova/Core/Constants.h"

namespace {
std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

// Matches by substring, ignoring case: with a categoryArray of "Email" and "Location", the name
// "Your location data" gives {1}. The result follows the order of categoryArray, not of names, and
// holds an index once however many names match it. Names that match nothing are dropped, and one
// name can match several categories.
std::vector<int> AccountCatgoryCellModel::getCategoryIndexes(const std::vector<std::string>& names) const {
    std::vector<int> indexes;
    for (std::size_t index = 0; index < categoryArray.size(); ++index) {
        const auto category = lowered(categoryArray[index]);
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string& name) { return lowered(name).find(category) != std::string::npos; }))
            indexes.push_back(static_cast<int>(index));
    }
    return indexes;
}

AccountCategoryCollectionViewCell::AccountCategoryCollectionViewCell() {
    categoryImage = ui::ImageView::create();
    categoryImage->setContentMode(ui::ContentMode::scaleAspectFit);
    addSubview(categoryImage);
}

void AccountCategoryCollectionViewCell::loadContents(const std::string& imageName) {
    categoryImage->setImage(ui::Image::named(imageName));
    categoryImage->setAccessibilityIdentifier(imageName);
}

void AccountCategoryCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The image view has no constraints here, so its frame is set again at each layout pass to
    // follow the cell's size.
    categoryImage->setFrame(bounds());
}

// The collection view must exist before awakeFromNib, which registers cells on it. That call also
// needs the object to be owned by a shared_ptr already, because it uses shared_from_this, so this
// work cannot move into the constructor.
std::shared_ptr<AccountCategoryCell> AccountCategoryCell::fromNib() {
    auto header = std::make_shared<AccountCategoryCell>();
    header->categoryCollectionView = ui::CollectionView::create();
    header->categoryCollectionView->setBackgroundColor(ui::Color::clearColor());
    header->addSubview(header->categoryCollectionView);
    header->awakeFromNib();
    return header;
}

void AccountCategoryCell::awakeFromNib() {
    categoryCollectionView->registerCell(CATEGORY_COLLECTION_CELL_ID,
                                         [] { return std::make_shared<AccountCategoryCollectionViewCell>(); });
    auto self = std::static_pointer_cast<AccountCategoryCell>(shared_from_this());
    categoryCollectionView->setDelegate(self);
    categoryCollectionView->dataSource = self;
}

void AccountCategoryCell::loadContents(const std::vector<std::string>& categories, bool hasBreach,
                                       const std::optional<std::string>& selectedCategory,
                                       const std::shared_ptr<AccountModel>& account,
                                       const std::shared_ptr<AccountCategoryCellDelegate>& cellDelegate) {
    isBreached = hasBreach;
    // The highlight suffix comes first and the breach suffix, if there is one, follows it; image
    // assets must be named in that order.
    highlightedImageNameExtention = std::string("_Highlighted") + (hasBreach ? breachImageNameExtention : "");
    categoryCellIndex = accountCategoryCellModel.getCategoryIndexes(categories);
    selectedAccountModel = account;
    if (selectedCategory) {
        const auto& names = accountCategoryCellModel.categoryArray;
        // An exact, case-sensitive match, unlike getCategoryIndexes. An unknown name clears the
        // index, and the first item is then highlighted as the default.
        auto found = std::find(names.begin(), names.end(), *selectedCategory);
        selectedCategoryIndex =
            found == names.end() ? std::nullopt : std::optional(static_cast<int>(found - names.begin()));
    }
    delegate = cellDelegate;
}

// Goes from position to index to name: with categoryCellIndex {1, 3}, position 1 gives
// categoryArray[3]. A position outside the row gives an empty string.
std::string AccountCategoryCell::categoryName(int position) const {
    if (position < 0 || position >= static_cast<int>(categoryCellIndex.size())) return {};
    return accountCategoryCellModel
        .categoryArray[static_cast<std::size_t>(categoryCellIndex[static_cast<std::size_t>(position)])];
}

std::string AccountCategoryCell::plainImageName(const std::string& category) const {
    return category + (isBreached ? breachImageNameExtention : enabledImageNameExtention);
}

int AccountCategoryCell::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(categoryCellIndex.size());
}

std::shared_ptr<ui::CollectionViewCell> AccountCategoryCell::collectionViewCellForItemAt(
    ui::CollectionView& collection, const ui::IndexPath& indexPath) {
    const int position = indexPath.item();
    const auto category = categoryName(position);
    auto cell = std::static_pointer_cast<AccountCategoryCollectionViewCell>(
        collection.dequeueReusableCell(CATEGORY_COLLECTION_CELL_ID, indexPath));
    // The plain image is set first because a reused cell may still show another category or a
    // highlight.
    cell->loadContents(plainImageName(category));
    cell->setUserInteractionEnabled(true);
    const int index = categoryCellIndex[static_cast<std::size_t>(position)];
    // An empty selectedCategoryIndex equals no index, so without a selection only position 0 is
    // highlighted.
    if (selectedCategoryIndex == index || (position == 0 && !selectedCategoryIndex)) {
        cell->loadContents(category + highlightedImageNameExtention);
        selectedItemsIndexPath.push_back(position);
        // The default choice is reported as if it had been tapped, since the caller named no valid
        // category. A selection that came from the caller is not reported back.
        if (!selectedCategoryIndex)
            if (auto target = delegate.lock()) target->userCategorySelected(category);
    }
    return cell;
}

void AccountCategoryCell::collectionViewDidSelectItemAt(ui::CollectionView& collection,
                                                        const ui::IndexPath& indexPath) {
    const int position = indexPath.item();
    const auto category = categoryName(position);
    // If the collection view returns no cell for this position, only the image change is skipped;
    // the selection is still recorded and reported.
    if (auto cell = std::dynamic_pointer_cast<AccountCategoryCollectionViewCell>(collection.cellForItemAt(indexPath)))
        cell->loadContents(category + highlightedImageNameExtention);
    selectedItemsIndexPath.push_back(position);
    if (auto target = delegate.lock()) target->userCategorySelected(category);
    // Loops over a copy because each deselect call erases from selectedItemsIndexPath, which would
    // invalidate the iteration. With 0 selected and 2 tapped, the list becomes {0, 2}, and
    // deselecting 0 leaves {2}.
    auto others = selectedItemsIndexPath;
    for (int other : others)
        if (other != position) collectionViewDidDeselectItemAt(collection, ui::IndexPath::forItem(other, 0));
}

void AccountCategoryCell::collectionViewDidDeselectItemAt(ui::CollectionView& collection,
                                                          const ui::IndexPath& indexPath) {
    const int position = indexPath.item();
    if (auto cell = std::dynamic_pointer_cast<AccountCategoryCollectionViewCell>(collection.cellForItemAt(indexPath)))
        cell->loadContents(plainImageName(categoryName(position)));
    // Removes each copy of the position, as building a cell and tapping it both append without
    // checking for duplicates.
    selectedItemsIndexPath.erase(std::remove(selectedItemsIndexPath.begin(), selectedItemsIndexPath.end(), position),
                                 selectedItemsIndexPath.end());
}

// Each item gets the same square whatever its image, which the cell's aspect-fit mode scales to
// fit inside.
ui::Size AccountCategoryCell::collectionViewSizeForItemAt(ui::CollectionView&, const ui::IndexPath&) {
    return {44, 44};
}

void AccountCategoryCell::layoutSubviews() {
    ui::View::layoutSubviews();
    categoryCollectionView->setFrame(bounds());
}
