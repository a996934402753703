import QtQuick

// A picture asked for ahead of the item that will show it (PicturesAhead), never shown. It
// loads with the options of the cards' pictures (ArtworkImage, CardArtwork): the picture
// cache keeps a picture per address, size and options, so only then does the card find it.
Image {
    asynchronous: true
    cache: true
    fillMode: Image.PreserveAspectCrop
    visible: false
}
