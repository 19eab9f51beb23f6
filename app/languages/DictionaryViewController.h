#pragma once
// The user dictionary: the words of the user word list the keyboard shares,
// sorted, with a field and a button to add one and, while editing, a
// delete control on every row. Everything is stored through the app's
// word-list manager, which writes the shared files the keyboard reads; the
// list is read again whenever the app becomes active (the keyboard may
// have learned words meanwhile). Main thread only.

#include "NavigationBarButton.h"

#include <NotificationCenter.h>
#include <ThemeManager.h>
#include <UIButton.h>
#include <UITableView.h>
#include <UITextField.h>
#include <VNDictionaryManager.h>
#include <VNViewController.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

inline constexpr const char* kDictionaryViewControllerScene = "DictionaryViewController";
inline constexpr const char* kShowDictionarySegue = "ShowDictionary";
inline constexpr const char* kDictionaryWordCellIdentifier = "DictionaryWordCellIdentifier";

class DictionaryViewController : public VNViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public ThemeManagerUpdateDelegate {
public:
    // Where the screens find the app's one word-list manager (the app
    // delegate's); none leaves the screen empty.
    using DictionaryManagerSource = std::function<VNDictionaryManager*()>;
    static void setDictionaryManagerSource(DictionaryManagerSource source);
    static VNDictionaryManager* dictionaryManager();

    DictionaryViewController();
    ~DictionaryViewController() override;

    std::optional<std::string> analyticsName() const override { return "Dictionary"; }

    void updateWords();
    void fetchWords();
    bool addWordToMonitor(const std::string& word);
    bool removeWordFromMonitor(const std::string& word);
    void setAddButtonState();
    void setupCell(UITableViewCell& cell, const std::string& withWord);

    // The storyboard's actions.
    void editTouched(UIButton& sender);
    void addTouched();
    void textFieldValueChanged();

    const std::vector<std::string>& words() const { return words_; }
    std::shared_ptr<UITableView> tableView() const { return outlet<UITableView>("tableView"); }
    std::shared_ptr<UITextField> wordInputTextField() const { return outlet<UITextField>("wordInputTextField"); }
    std::shared_ptr<UIButton> addWordButton() const { return outlet<UIButton>("addWordButton"); }
    NavigationBarButton& editButton() const { return *editButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;

private:
    void applyTheme();

    std::vector<std::string> words_;
    std::unique_ptr<NavigationBarButton> editButton_;
};

} // namespace vantle
