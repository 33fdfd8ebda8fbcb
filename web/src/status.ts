// SPDX-License-Identifier: GPL-3.0-or-later
// The page's status line, read out by screen readers: that a copy worked, or
// what went wrong when a copy or a picture could not be made, shown for a
// while.

import { element } from "./dom";

const kShownMs = 10000;

export class StatusLine {
    readonly element: HTMLElement;
    private timer = 0;

    // failedBecause: how a failure and its reason read ("{what} : {reason}").
    constructor(private readonly failedBecause: string) {
        this.element = element("p", { id: "Status", role: "status", "aria-live": "polite" });
    }

    // "Copie impossible : <reason>".
    failed(what: string, error: unknown): void {
        const reason = error instanceof Error ? error.message : String(error ?? "");
        const values: Record<string, string> = { what, reason };
        this.show(reason === "" ? what
            : this.failedBecause.replace(/\{(what|reason)\}/g, (_, name: string) => values[name]));
    }

    // "Copié".
    said(text: string): void {
        this.show(text);
    }

    clear(): void {
        clearTimeout(this.timer);
        this.element.textContent = "";
    }

    private show(text: string): void {
        clearTimeout(this.timer);
        this.element.textContent = text;
        this.timer = window.setTimeout(() => (this.element.textContent = ""), kShownMs);
    }
}

// Runs a copy or a save, telling the status line when it fails, and saying
// done when it worked and done is given. The action starts at once, so that
// a click still counts as the person's gesture.
export async function attempt(status: StatusLine, what: string,
    action: () => Promise<void> | void, done?: string): Promise<void> {
    status.clear();
    try {
        await action();
    } catch (error) {
        status.failed(what, error);
        return;
    }
    if (done) status.said(done);
}
