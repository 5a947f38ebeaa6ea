// What the page hands to the browser's sharing when `button` ("Sdílet" unless another) is
// pressed: the browser's own sharing stands in for by one that keeps what it is given.
export async function share(page, button = "#share-recording") {
    await page.evaluate(() => {
        window.lapkorShared = null;
        navigator.share = async (data) => { window.lapkorShared = data; };
    });
    await page.click(button);
    return (await page.waitForFunction(() => window.lapkorShared)).jsonValue();
}
