#pragma once
// libetpan's linked lists as ranges of the type their cells hold:
// for (const mailimf_field* field : listOf<mailimf_field>(fields->fld_list)).
// A null list is an empty range.

#include <libetpan/clist.h>

namespace vantle::etpan {

template <class T>
class ListRange {
public:
    explicit ListRange(const clist* list) : first_(list ? list->first : nullptr) {}

    class iterator {
    public:
        explicit iterator(const clistcell* cell) : cell_(cell) {}
        const T* operator*() const { return static_cast<const T*>(cell_->data); }
        iterator& operator++() {
            cell_ = cell_->next;
            return *this;
        }
        bool operator!=(const iterator& other) const { return cell_ != other.cell_; }

    private:
        const clistcell* cell_;
    };

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }

private:
    const clistcell* first_;
};

template <class T>
ListRange<T> listOf(const clist* list) {
    return ListRange<T>(list);
}

} // namespace vantle::etpan
