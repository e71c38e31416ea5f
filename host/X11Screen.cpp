/*
 * Reads pixels back from the X server's root window and converts them to a JUCE RGB image, using
 * the channel masks the X image reports. Each call opens and closes its own display connection.
 * prepareProcess must run before any other Xlib call so that thread support and the error handler
 * apply.
 */
#include "X11Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    // Counts the trailing zero bits of a mask, so 0xff00 gives 8; a zero mask gives 0.
    int maskShift (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1ul) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    // Scales a channel field of any width to 0..255. For example, with the 5-bit mask 0xf800, a
    // field value of 31 gives 255 and 16 gives 4080 / 31 = 131.
    juce::uint8 channel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;
        const auto value = (pixel & mask) >> maskShift (mask);
        const auto maximum = mask >> maskShift (mask);
        return (juce::uint8) ((value * 255ul) / maximum);
    }
} // namespace

void X11Screen::prepareProcess()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}

bool X11Screen::isDisplayAvailable()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XCloseDisplay (display);
        return true;
    }
    return false;
}

juce::Image X11Screen::grab (juce::Rectangle<int> screenArea)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);

    // XGetImage fails on areas outside the window, so the request is clipped to the root window's
    // size first.
    const auto area = screenArea.getIntersection ({ 0, 0, attributes.width, attributes.height });
    juce::Image image;

    if (! area.isEmpty())
    {
        XSync (display, False);

        if (auto* xImage = XGetImage (display, root, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                      (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
        {
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    // XGetPixel copes with any depth and byte order, at the cost of one call per
                    // pixel.
                    const auto p = XGetPixel (xImage, x, y);
                    pixels.setPixelColour (x, y, juce::Colour (channel (p, xImage->red_mask),
                                                               channel (p, xImage->green_mask),
                                                               channel (p, xImage->blue_mask)));
                }

            XDestroyImage (xImage);
        }
    }

    XCloseDisplay (display);
    return image;
}
