.pragma library

// Logo addresses that failed in this run. A card made again (filtered away and back, a list
// rebuilt) shows its placeholder at once instead of asking the playlist's host once more;
// pictures that arrived stay in Qt's own picture cache the same way.
const failed = new Set()

function hasFailed(url) {
    return failed.has(url)
}

function remember(url) {
    failed.add(url)
}
