#include "EmptyHostedView.h"

EmptyHostedView::EmptyHostedView()
{
    setOpaque (true);
    addAndMakeVisible (embedded);

    // As a plug-in's view attaches itself: a window of its own inside the host window.
    view.setOpaque (true);
    view.addToDesktop (0, (void*) embedded.getHostWindowID());
    view.setVisible (true);
}

EmptyHostedView::~EmptyHostedView()
{
    embedded.removeClient();
    view.removeFromDesktop();
}

void EmptyHostedView::resized()
{
    embedded.setBounds (getLocalBounds());
    view.setBounds (getLocalBounds());
    embedded.updateEmbeddedBounds();
}
