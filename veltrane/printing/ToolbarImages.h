#pragma once
// Pictures for toolbar buttons, and the pictures of the preview window's toolbar.

#include <QIcon>
#include <QList>

class QToolBar;

namespace report {

/// InitToolbarImages: gives each of the toolbar's buttons a picture. For every element k (from 0)
/// of indices, button k + 1 (or button buttons[k] when that list is given) gets picture k + 1 (or
/// picture pictures[k]) of images; buttons and pictures count from 1. Entries that name no button
/// or no picture are skipped.
void InitToolbarImages(QToolBar& toolbar, const QList<QIcon>& images, const QList<int>& indices,
                       const QList<int>* pictures = nullptr, const QList<int>* buttons = nullptr);

/// The preview's pictures, in toolbar order: zoom, pages, print, exit, offset.
QList<QIcon> PreviewToolbarImages();

}  // namespace report
