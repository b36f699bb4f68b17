// Where the tests find what they test.
import {dirname, join} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

// The built page: PROTEIN_REPORT_PAGE, or build-web/protein-report.html.
export const pagePath = process.env.PROTEIN_REPORT_PAGE ||
                        join(sourceDir, 'build-web', 'protein-report.html');

// The page opened from the disk.
export const pageFileUrl = pathToFileURL(pagePath).href;

// Where the tests keep what they leave for people to look at: PROTEIN_REPORT_ARTIFACTS, or
// build-web/test-artifacts.
export const artifactsDir = process.env.PROTEIN_REPORT_ARTIFACTS ||
                            join(sourceDir, 'build-web', 'test-artifacts');
